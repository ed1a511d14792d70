// The world module: transforms, sprite renderers, contact areas, audio sources, particles.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/world/audio_source.h"
#include "platform/world/contact_area_2d.h"
#include "platform/world/particle_effect.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/transform.h"
#include "tests/test_engine.h"

namespace {

using platform::ContactArea2D;
using platform::Engine;
using platform::Object;
using platform::Transform;
using platform::Vector2;

// The step of each test frame in seconds, so 15 frames are a quarter of a second and 600 are ten.
constexpr double kFrame = 1.0 / 60.0;
// Rotations and scales go through float arithmetic, so world values are compared within this
// margin and not for equality.
constexpr float kTolerance = 1e-4f;

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

class WorldTest : public ::testing::Test {
protected:
    Engine engine{QuietOptions()};

    // Contacts, clocks and particles move on only in here. A change to an object shows up in
    // contact calls after the next frame, not at once.
    void Frames(int count) { RunFrames(engine, count, kFrame); }
    // The position is local: with a parent given, the world position also depends on the parent's
    // transform. Without one the object is created at the top level.
    Object& Placed(std::string name, Vector2 position, Object* parent = nullptr) {
        Object& object = parent != nullptr ? parent->CreateChild(std::move(name))
                                           : engine.CreateObject(std::move(name));
        Transform::Of(object).SetLocalPosition(position);
        return object;
    }
};

// ---- transform -----------------------------------------------------------------------------

struct ChainCase {
    // Used as the test's name by the generator below, so it has to be unique and made of letters,
    // digits or underscores.
    const char* label;
    Vector2 parentPosition;
    // In degrees and anticlockwise: 90 takes the point 1, 0 to 0, 1.
    float parentRotation;
    Vector2 parentScale;
    bool middleWithoutTransform;
    Vector2 childLocal;
    Vector2 expectedWorld;
};

class TransformChainTest : public WorldTest, public ::testing::WithParamInterface<ChainCase> {
protected:
    // Root (the case's transform) -> optional plain object -> child.
    Object& BuildChain() {
        const ChainCase& c = GetParam();
        Object& root = Placed("Root", c.parentPosition);
        Transform::Of(root).SetLocalRotation(c.parentRotation);
        Transform::Of(root).SetLocalScale(c.parentScale);
        Object* holder = &root;
        if (c.middleWithoutTransform) {
            // This object is never given a transform by the test. The child hangs below it and
            // must still find the root's transform further up.
            holder = &root.CreateChild("Plain");
        }
        return Placed("Child", c.childLocal, holder);
    }
};

// A local point is scaled, then turned, then moved. In the "All" case 1, 0 becomes 2, 0 by the
// scale, 0, 2 by the quarter turn and 10, 2 by the parent's position. Another order would give
// another point.
TEST_P(TransformChainTest, WorldPositionGoesThroughTheParents) {
    Object& child = BuildChain();
    ExpectNear(Transform::Of(child).position(), GetParam().expectedWorld);
}

// SetPosition has to run the chain backwards to find the local position. In the "Scale" case the
// asked -3, 7.5 is divided by 2, 3 and stored as -1.5, 2.5; reading it back multiplies again.
TEST_P(TransformChainTest, SetPositionLandsWhereAsked) {
    Transform& child = Transform::Of(BuildChain());
    child.SetPosition({-3.0f, 7.5f});
    ExpectNear(child.position(), {-3.0f, 7.5f});
}

INSTANTIATE_TEST_SUITE_P(
    Chains, TransformChainTest,
    ::testing::Values(ChainCase{"Translation", {1, 2}, 0, {1, 1}, false, {3, 4}, {4, 6}},
                      ChainCase{"Scale", {0, 0}, 0, {2, 3}, false, {1, 1}, {2, 3}},
                      ChainCase{"Rotation", {0, 0}, 90, {1, 1}, false, {1, 0}, {0, 1}},
                      ChainCase{"All", {10, 0}, 90, {2, 2}, false, {1, 0}, {10, 2}},
                      ChainCase{"PlainMiddle", {5, 5}, 0, {2, 2}, true, {1, 1}, {7, 7}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(WorldTest, LossyScaleAndRotationMultiplyAndAddUpTheChain) {
    Object& root = Placed("Root", {});
    Transform::Of(root).SetLocalScale({2, 3});
    Transform::Of(root).SetLocalRotation(30);
    Object& child = Placed("Child", {}, &root);
    Transform::Of(child).SetLocalScale({0.5f, 2});
    Transform::Of(child).SetLocalRotation(15);
    // Scales multiply per axis, 2 * 0.5 = 1 and 3 * 2 = 6, while rotations add up, 30 + 15 = 45.
    ExpectNear(Transform::Of(child).lossyScale(), {1, 6});
    EXPECT_NEAR(Transform::Of(child).rotation(), 45.0f, kTolerance);
}

TEST_F(WorldTest, SetPositionUnderAParentScaledToNothingKeepsTheLocalPosition) {
    Object& root = Placed("Root", {1, 1});
    Transform::Of(root).SetLocalScale({0, 0});
    Transform& child = Transform::Of(Placed("Child", {4, 4}, &root));
    // Every local position lands on the parent's own point under a zero scale, so no answer exists
    // and solving for one would divide by zero. The call must leave the old 4, 4 alone instead of
    // storing infinities.
    child.SetPosition({9, 9});
    ExpectNear(child.localPosition(), {4, 4});
}

TEST_F(WorldTest, TransformInspectShowsTheWorldPosition) {
    Object& root = Placed("Root", {1, 2});
    Object& child = Placed("Child", {3, 4}, &root);
    nlohmann::json out;
    Transform::Of(child).Inspect(out);
    // The sum of both positions, 1 + 3 and 2 + 4. The local 3, 4 here would mean that the world
    // position was not used.
    EXPECT_EQ(out["position"], nlohmann::json({4.0, 6.0}));
}

// ---- sprite renderer -----------------------------------------------------------------------

TEST_F(WorldTest, SimpleSizeIsTheNaturalSizeTimesTheScale) {
    Object& object = Placed("Sprite", {});
    // The negative y scale flips the picture but must not give a negative size: 1 * -3 counts as
    // 3. The rectangle is centred on the object, so its left edge is at -3 / 2 = -1.5.
    Transform::Of(object).SetLocalScale({2, -3});
    auto& renderer =
        object.AddComponent<platform::SpriteRenderer>(platform::Sprite{"hero/body.svg", {1.5f, 1}});
    ExpectNear(renderer.size(), {3, 3});
    const platform::Rect rect = renderer.WorldRect();
    EXPECT_NEAR(rect.x, -1.5f, kTolerance);
    EXPECT_NEAR(rect.width, 3.0f, kTolerance);
}

TEST_F(WorldTest, TiledModeStartsFromTheNaturalSizeAndKeepsASetSize) {
    auto& renderer =
        Placed("Layer", {})
            .AddComponent<platform::SpriteRenderer>(platform::Sprite{"field/ground.svg", {2, 1}});
    // Switching to tiled takes over the natural size as the start. A size set later is kept as it
    // is, even 7.25, which is no whole number of 2 wide tiles.
    renderer.SetDrawMode(platform::SpriteDrawMode::Tiled);
    ExpectNear(renderer.size(), {2, 1});
    renderer.SetSize({7.25f, 1});
    ExpectNear(renderer.size(), {7.25f, 1});
}

struct TileCase {
    const char* label;
    Vector2 natural;
    // Set through SetSize before the transform's scale, so the world size is this times scale.
    Vector2 drawn;
    float scale;
    int expectedTiles;
    float lastWidth;        // world width of the last tile of the first row
    float lastSourceWidth;  // fraction of the picture it shows
    float lastHeight;       // world height of the last row
};

class SpriteTilesTest : public WorldTest, public ::testing::WithParamInterface<TileCase> {};

TEST_P(SpriteTilesTest, RepeatsWithoutStretching) {
    const TileCase& c = GetParam();
    Object& object = Placed("Layer", {});
    // The same scale on both axes, which lets the width checks below use one factor.
    Transform::Of(object).SetLocalScale({c.scale, c.scale});
    auto& renderer =
        object.AddComponent<platform::SpriteRenderer>(platform::Sprite{"tile.svg", c.natural});
    renderer.SetDrawMode(platform::SpriteDrawMode::Tiled);
    renderer.SetSize(c.drawn);

    std::vector<platform::SpriteRenderer::Tile> tiles;
    renderer.ComputeTiles(tiles);
    // An assertion that ends the test, since the indexing below needs the tiles to be there.
    ASSERT_EQ(static_cast<int>(tiles.size()), c.expectedTiles);
    const platform::Rect area = renderer.WorldRect();
    // The slack keeps rounding dust from asking for one more column: 4.00001 / 2 is just over 2
    // and would round up to 3, but less 0.0001 it gives 2. A real remainder still counts: 5 / 2 =
    // 2.5 gives 3.
    const int columns = static_cast<int>(std::ceil(c.drawn.x / c.natural.x - 1e-4f));
    // Relies on the tiles coming row by row from the bottom, left to right. The first row then
    // ends at columns - 1, and the very last tile belongs to the top row.
    const auto& last = tiles[columns - 1];
    EXPECT_NEAR(last.world.width, c.lastWidth, kTolerance);
    EXPECT_NEAR(last.source.width, c.lastSourceWidth, kTolerance);
    EXPECT_NEAR(tiles.back().world.height, c.lastHeight, kTolerance);
    // Repeats start at the lower-left corner and end flush with the drawn rectangle.
    EXPECT_NEAR(tiles.front().world.x, area.x, kTolerance);
    EXPECT_NEAR(tiles.front().world.y, area.y, kTolerance);
    EXPECT_NEAR(last.world.x + last.world.width, area.x + area.width, kTolerance);
    for (const auto& tile : tiles) {
        EXPECT_LE(tile.world.width, c.natural.x * c.scale + kTolerance);
        // World width over the shown fraction must be the full tile width, for whole and cut tiles
        // alike. In "CutColumn" the last tile is 1 wide and shows 0.5 of the picture, so 1 / 0.5 =
        // 2. A squeezed tile would show all of it and give 1.
        EXPECT_NEAR(tile.world.width / tile.source.width, c.natural.x * c.scale, kTolerance);
    }
}

// "CutRow" covers 4 x 3 with 2 x 2 tiles: two columns and two rows make 4 tiles, the upper row 1
// high. "Scaled" is 3 wide before the scale of 2, so it is one full tile, 4 wide in the world, and
// half a tile, 2 wide.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SpriteTilesTest,
    ::testing::Values(TileCase{"Exact", {2, 1}, {6, 1}, 1, 3, 2, 1, 1},
                      TileCase{"CutColumn", {2, 1}, {5, 1}, 1, 3, 1, 0.5f, 1},
                      TileCase{"CutRow", {2, 2}, {4, 3}, 1, 4, 2, 1, 1},
                      TileCase{"Scaled", {2, 1}, {3, 1}, 2, 2, 2, 0.5f, 2},
                      TileCase{"HairOverWhole", {2, 1}, {4.00001f, 1}, 1, 2, 2, 1, 1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(WorldTest, SpriteInspectShowsColourPictureOrderAndSize) {
    auto& renderer =
        Placed("Sprite", {})
            .AddComponent<platform::SpriteRenderer>(platform::Sprite{"hero/body.svg", {1, 2}});
    // Fractions that a float holds exactly, so the JSON numbers can be compared for equality after
    // widening to double.
    renderer.SetColor({0.5f, 0.25f, 1, 0.75f});
    renderer.SetSortingOrder(4);
    nlohmann::json out;
    renderer.Inspect(out);
    EXPECT_EQ(out["colour"], nlohmann::json({0.5, 0.25, 1.0, 0.75}));
    EXPECT_EQ(out["picture"], "hero/body.svg");
    EXPECT_EQ(out["sortingOrder"], 4);
    EXPECT_EQ(out["size"], nlohmann::json({1.0, 2.0}));
}

// ---- contacts ------------------------------------------------------------------------------

// Notes "self<other:tag" for every contact step it receives.
class ContactRecorder : public platform::Component {
public:
    // Keeps a reference to the fixture's log. That log is destroyed before the engine in the base
    // fixture, so a recorder must not write to it while the engine is being torn down.
    explicit ContactRecorder(std::vector<std::string>& log) : log_(log) {}
    void OnTriggerEnter2D(Object& other) override {
        // The receiver stands first: "Enemy<Hero:Character" means that Enemy's component was told
        // about Hero.
        log_.push_back(gameObject().name() + "<" + other.name() + ":" + other.tag());
    }

private:
    std::vector<std::string>& log_;
};

// Destroys the object it touches, at once.
class Destroyer : public platform::Component {
public:
    // This removes an object while the contact calls are still being made, so the caller may not
    // use the other side afterwards without checking.
    void OnTriggerEnter2D(Object& other) override { engine().DestroyImmediate(other); }
};

class ContactTest : public WorldTest {
protected:
    std::vector<std::string> log;

    // Adds no contact area. The test does that itself, because the order in which areas are added
    // decides the order of the calls.
    Object& Body(std::string name, Vector2 position, std::string tag = "Untagged") {
        Object& object = Placed(std::move(name), position);
        object.SetTag(std::move(tag));
        object.AddComponent<ContactRecorder>(log);
        return object;
    }
    // The size is in full sides, not halves, and in the object's local units. Two unit boxes
    // therefore overlap while their centres are less than 1 apart on both axes.
    static ContactArea2D& Box(Object& object, Vector2 size = {1, 1}) {
        auto& area = object.AddComponent<ContactArea2D>();
        area.SetBox(size);
        return area;
    }
    static ContactArea2D& Circle(Object& object, float radius) {
        auto& area = object.AddComponent<ContactArea2D>();
        area.SetCircle(radius);
        return area;
    }
    static void Move(Object& object, Vector2 position) {
        Transform::Of(object).SetLocalPosition(position);
    }
    // Empties the log as it returns it, so the next check sees only the calls made since.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
};

TEST_F(ContactTest, BeginningCallsBothSidesWithTheOtherOnce) {
    Object& enemy = Body("Enemy", {0, 0});
    Object& hero = Body("Hero", {0.5f, 0}, "Character");
    Box(enemy);
    Box(hero);
    Frames(1);
    // Enemy's area was added first, so its side is called first. Each side gets the other's name
    // and tag.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Enemy<Hero:Character", "Hero<Enemy:Untagged"}));
    // The boxes still overlap in these frames, but only the beginning of a contact is reported.
    Frames(5);
    EXPECT_TRUE(log.empty());
}

TEST_F(ContactTest, SeparatingAndOverlappingAgainBeginsAnew) {
    Object& enemy = Body("Enemy", {0, 0});
    Box(enemy);
    Box(Body("Hero", {0.5f, 0}));
    Frames(1);
    Move(enemy, {5, 0});
    // The frame with the boxes apart is needed: without it no contact phase would see the
    // separation, and moving back would begin nothing.
    Frames(1);
    TakeLog();
    Move(enemy, {0, 0});
    Frames(1);
    EXPECT_EQ(TakeLog().size(), 2u);
}

TEST_F(ContactTest, SwitchedOffAreasAndInactiveObjectsDoNotTouch) {
    Object& enemy = Body("Enemy", {0, 0});
    ContactArea2D& enemyArea = Box(enemy);
    Object& hero = Body("Hero", {0.5f, 0});
    Box(hero);
    enemyArea.SetEnabled(false);
    // Placed so that it would overlap both other boxes if it were active. Its silence is therefore
    // due to being inactive.
    Object& ghost = Body("Ghost", {0, 0.5f});
    Box(ghost);
    ghost.SetActive(false);
    Frames(3);
    EXPECT_TRUE(log.empty());
    // The boxes have overlapped all along, so switching the area on is enough to begin the contact
    // without any movement.
    enemyArea.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Enemy<Hero:Untagged", "Hero<Enemy:Untagged"}));
}

TEST_F(ContactTest, SwitchingOffAndOnWhileOverlappingBeginsAnew) {
    Object& enemy = Body("Enemy", {0, 0});
    ContactArea2D& area = Box(enemy);
    Box(Body("Hero", {0.5f, 0}));
    Frames(1);
    TakeLog();

    area.SetEnabled(false);
    Frames(1);
    area.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(TakeLog().size(), 2u) << "off for a contact phase";

    // No frame runs between these two calls, so comparing the state at two contact phases would
    // not notice them. Switching off itself has to end the contact.
    area.SetEnabled(false);
    area.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(TakeLog().size(), 2u) << "off and on between two contact phases";

    // The same for the whole object: hiding it ends its contacts even when it is shown again
    // before the next phase.
    enemy.SetActive(false);
    enemy.SetActive(true);
    Frames(1);
    EXPECT_EQ(TakeLog().size(), 2u) << "object hidden and shown";
}

TEST_F(ContactTest, AnAreaSwitchedOnAgainKeepsItsPlaceInTheCallOrder) {
    Object& first = Body("A", {0, 0});
    ContactArea2D& firstArea = Box(first);
    Box(Body("B", {0.2f, 0}));
    Object& third = Body("C", {0.4f, 0});
    Box(third);
    Frames(1);
    // All three boxes overlap one another. The pairs come in the order their areas were added, A
    // with B, A with C, B with C, and within a pair the earlier area's side is called first.
    const std::vector<std::string> all{"A<B:Untagged", "B<A:Untagged", "A<C:Untagged",
                                       "C<A:Untagged", "B<C:Untagged", "C<B:Untagged"};
    EXPECT_EQ(TakeLog(), all);
    // A and C go off here and come back in the opposite order, C first. As every pair has one of
    // them in it, all three begin anew. Putting a returning area at the end of the list would
    // change the order of the calls.
    firstArea.SetEnabled(false);
    third.SetActive(false);
    Frames(1);
    third.SetActive(true);
    firstArea.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(TakeLog(), all) << "switched on again in another order";
    Frames(3);
    EXPECT_TRUE(log.empty()) << "still touching: nothing begins";
}

TEST_F(ContactTest, AreasOfOneObjectDoNotTouchEachOther) {
    Object& enemy = Body("Enemy", {0, 0});
    Box(enemy);
    // Lies right over the box, so these two would touch if areas of the same object were compared.
    Circle(enemy, 1);
    Frames(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(ContactTest, OnlyEnabledComponentsAreCalled) {
    Object& enemy = Body("Enemy", {0, 0});
    Box(enemy);
    // Only the recorder is off, not the area. The contact still happens and Hero is told about it.
    enemy.GetComponent<ContactRecorder>()->SetEnabled(false);
    Box(Body("Hero", {0.5f, 0}));
    Frames(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Hero<Enemy:Untagged"}));
}

TEST_F(ContactTest, AnObjectDestroyedByTheFirstSideIsNotCalled) {
    // Made without a recorder, so the log could only hold Enemy's call. Hero's area comes first,
    // so its Destroyer has removed Enemy before that call is due.
    Object& hero = Placed("Hero", {0, 0});
    Box(hero);
    hero.AddComponent<Destroyer>();
    Box(Body("Enemy", {0.5f, 0}));
    Frames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(engine.Find("Enemy"), nullptr);
    // One more contact phase, to run over the areas with the destroyed one gone.
    Frames(1);
}

// In its contact step, destroys its own object or the other one, at once or at the end of the
// frame.
class ContactDestroyer : public platform::Component {
public:
    enum class Victim { Self, Other };
    ContactDestroyer(Victim victim, bool atOnce) : victim_(victim), atOnce_(atOnce) {}
    void OnTriggerEnter2D(Object& other) override {
        Object& object = victim_ == Victim::Self ? gameObject() : other;
        // DestroyImmediate takes the object away during the calls. Destroy leaves it in place
        // until the frame's end, so the remaining calls of this phase still reach it.
        atOnce_ ? engine().DestroyImmediate(object) : engine().Destroy(object);
    }

private:
    Victim victim_;
    bool atOnce_;
};

struct ContactDestroyCase {
    const char* label;
    ContactDestroyer::Victim victim;
    bool atOnce;
    std::vector<std::string> expected;
    // Whether Enemy can still be found once the frames have run.
    bool enemyLeft;
};

// The hero's destroyer comes before its recorder, and the hero's area was registered first,
// so its steps run first.
TEST_F(ContactTest, AStepThatDestroysEitherSideEndsTheCallsToIt) {
    using Victim = ContactDestroyer::Victim;
    // With the other gone at once, neither Hero's own recorder, which comes after the destroyer,
    // nor Enemy's is called. At the frame's end both objects live through the phase and both are
    // called. When Hero destroys itself, its recorder goes with it and Enemy is not told about an
    // object that no longer exists.
    const ContactDestroyCase cases[] = {
        {"the other, at once", Victim::Other, true, {}, false},
        {"the other, at the frame's end",
         Victim::Other,
         false,
         {"Hero<Enemy:Untagged", "Enemy<Hero:Untagged"},
         false},
        {"itself, at once", Victim::Self, true, {}, true},
    };
    for (const ContactDestroyCase& c : cases) {
        SCOPED_TRACE(c.label);
        Object& hero = Placed("Hero", {0, 0});
        Box(hero);
        hero.AddComponent<ContactDestroyer>(c.victim, c.atOnce);
        hero.AddComponent<ContactRecorder>(log);
        Box(Body("Enemy", {0.5f, 0}));
        Frames(1);
        EXPECT_EQ(TakeLog(), c.expected);
        Frames(2);  // the destroyed areas are gone from the next phases
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(engine.Find("Enemy") != nullptr, c.enemyLeft);
        // The cases share one engine, so whatever a case leaves behind has to go, or it would
        // overlap the next case's objects and add calls to its log.
        for (const char* name : {"Hero", "Enemy"}) {
            if (Object* left = engine.Find(name)) {
                engine.DestroyImmediate(*left);
            }
        }
    }
}

TEST_F(ContactTest, AreasFollowTheTransformScale) {
    Object& root = Placed("Root", {0, 0});
    Transform::Of(root).SetLocalScale({4, 4});
    Object& child = Body("Child", {0, 0});
    child.SetParent(&root);
    Box(child);  // 4 x 4 in the world
    // The scaled box reaches 2 from the centre and this one 0.5, together 2.5, more than the
    // distance of 2.4. Without the scale they would reach only 1 and not touch.
    Box(Body("Other", {2.4f, 0}));
    Frames(1);
    EXPECT_EQ(TakeLog().size(), 2u);
}

struct ShapeCase {
    const char* label;
    bool firstCircle;
    float firstExtent;  // radius, or side of a square box
    bool secondCircle;
    float secondExtent;
    Vector2 secondPosition;
    bool touches;
};

class ContactShapeTest : public ContactTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ContactShapeTest, OverlapDecidesTheContact) {
    const ShapeCase& c = GetParam();
    Object& first = Body("First", {0, 0});
    Object& second = Body("Second", c.secondPosition);
    const auto add = [](Object& object, bool circle, float extent) {
        // For a circle the extent is the radius, for a box the full side, so 0.5 and 1 give shapes
        // of equal width.
        circle ? Circle(object, extent) : Box(object, {extent, extent});
    };
    add(first, c.firstCircle, c.firstExtent);
    add(second, c.secondCircle, c.secondExtent);
    Frames(1);
    EXPECT_EQ(!log.empty(), c.touches);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ContactShapeTest,
    ::testing::Values(ShapeCase{"BoxesApart", false, 1, false, 1, {1.1f, 0}, false},
                      ShapeCase{"BoxesOverlap", false, 1, false, 1, {0.9f, 0.9f}, true},
                      ShapeCase{"CirclesApart", true, 0.5f, true, 0.5f, {0.8f, 0.8f}, false},
                      ShapeCase{"CirclesOverlap", true, 0.5f, true, 0.5f, {0.7f, 0.7f}, true},
                      ShapeCase{"CircleBesideBoxSide", true, 0.5f, false, 1, {0.9f, 0}, true},
                      ShapeCase{"CircleOffBoxCorner", true, 0.5f, false, 1, {0.9f, 0.9f}, false},
                      ShapeCase{
                          "BoxThenCircleNearCorner", false, 1, true, 0.5f, {0.8f, 0.8f}, true}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- audio source --------------------------------------------------------------------------

// Notes every call the sources make, and answers IsPlaying from them.
class FakeBackend : public platform::AudioBackend {
public:
    std::vector<std::string> calls;
    // One flag for all sources, which is enough for a single one. A test may clear it to act as a
    // clip that ran out by itself.
    bool playing = false;

    void Play(platform::AudioSource& source) override {
        calls.push_back("Play " + source.clip());
        playing = true;
    }
    void Stop(platform::AudioSource&) override {
        calls.push_back("Stop");
        playing = false;
    }
    void Update(platform::AudioSource& source) override {
        // std::to_string writes six decimals, so full volume is noted as "Update 1.000000".
        calls.push_back("Update " + std::to_string(source.volume()));
    }
    bool IsPlaying(const platform::AudioSource&) const override { return playing; }
    void SetMasterVolume(float) override {}
    void Release(platform::AudioSource&) override { calls.push_back("Release"); }
};

TEST_F(WorldTest, AudioPlaysAreRecordedWithClipVolumePitchAndFrame) {
    auto& source = Placed("Sound", {}).AddComponent<platform::AudioSource>();
    // Moves the frame count on first, so that a record that always held frame 0 would be noticed.
    Frames(2);
    source.SetClip("click");
    source.SetVolume(0.3f);
    source.SetPitch(1.5f);
    source.Play();
    // Changing the clip after the first Play must not reach back into its record, which holds the
    // values from the time of the call.
    source.SetClip("win");
    source.Play();
    const auto& played = engine.audio().played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "click");
    EXPECT_FLOAT_EQ(played[0].volume, 0.3f);
    EXPECT_FLOAT_EQ(played[0].pitch, 1.5f);
    EXPECT_EQ(played[0].frame, engine.clock().frameCount());
    EXPECT_EQ(played[1].clip, "win");
}

TEST_F(WorldTest, HeadlessAudioPlaysUntilStopped) {
    auto& source = Placed("Sound", {}).AddComponent<platform::AudioSource>();
    source.SetClip("main_theme");
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    // Ten seconds of frames. Without a backend nothing reports the end of a clip, so the source
    // counts as playing until Stop.
    Frames(600);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    nlohmann::json out;
    source.Inspect(out);
    EXPECT_EQ(out["clip"], "main_theme");
    EXPECT_EQ(out["playing"], false);
}

TEST_F(WorldTest, SwitchedOffAudioDoesNotPlayAndStopsWhenSwitchedOff) {
    Object& object = Placed("Sound", {});
    auto& source = object.AddComponent<platform::AudioSource>();
    source.SetClip("click");
    source.Play();
    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    // Play on an inactive object does nothing and is not recorded either, so the count stays at
    // the one play from before.
    source.Play();
    EXPECT_EQ(engine.audio().played().size(), 1u);
}

TEST_F(WorldTest, PlayOnAwakeStartsAtEachActivation) {
    Object& object = engine.CreateObject("Music");
    // Switched off before the source is added, so that the clip and the play-on-awake flag are set
    // by the time the object first becomes active.
    object.SetActive(false);
    auto& source = object.AddComponent<platform::AudioSource>();
    source.SetClip("main_theme");
    source.SetLoop(true);
    source.SetPlayOnAwake(true);
    object.SetActive(true);
    object.SetActive(false);
    object.SetActive(true);
    // One play for each of the two activations. Switching off in between stopped the first.
    EXPECT_EQ(engine.audio().played().size(), 2u);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(WorldTest, AudioTalksToTheBackend) {
    FakeBackend backend;
    engine.audio().SetBackend(&backend);
    Object& object = Placed("Sound", {});
    auto& source = object.AddComponent<platform::AudioSource>();
    source.SetClip("click");
    source.SetVolume(0.5f);  // not playing: nothing to tell
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // This time the source is playing, so the change reaches the backend, as 1 and not as 2.
    source.SetVolume(2.0f);   // clamped to full volume
    backend.playing = false;  // the clip ended
    EXPECT_FALSE(source.isPlaying());
    engine.DestroyImmediate(object);
    // The volume set before Play left no "Update". Destroying the object stops the source before
    // releasing it, and Release comes last so that the backend can drop what it holds for it.
    EXPECT_EQ(backend.calls,
              (std::vector<std::string>{"Play click", "Update 1.000000", "Stop", "Release"}));
    // The backend is a local of this test while the engine belongs to the fixture and lives
    // longer, so the pointer has to be taken back before the test returns.
    engine.audio().SetBackend(nullptr);
}

// ---- particles -----------------------------------------------------------------------------

TEST_F(WorldTest, ParticlesFlyFadeAndExpire) {
    Object& object = Placed("Burst", {3, 3});
    auto& effect = object.AddComponent<platform::ParticleEffect>();
    effect.SetCount(12);
    // Half a second, which is 30 test frames.
    effect.SetLifetime(0.5f);
    effect.SetSpeedRange(1, 2);
    effect.SetGravity({0, -10});
    effect.Play();
    ASSERT_EQ(effect.particles().size(), 12u);
    // A quarter of a second, half the lifetime, so the alpha has faded to about 0.5.
    Frames(15);
    ASSERT_TRUE(effect.isPlaying());
    for (const auto& particle : effect.particles()) {
        EXPECT_GT(particle.position.Length(), 0.0f);
        // The fastest possible start upwards is 2, and gravity takes off 10 each second. The bound
        // allows for only 0.2 of the 0.25 seconds, 2 - 2 = 0, so by now every particle must be
        // falling, whatever its start.
        EXPECT_LT(particle.velocity.y, 2.0f - 10.0f * 0.2f);
        EXPECT_NEAR(particle.color.a, 0.5f, 0.01f);
    }
    // Makes 31 frames in all, one more than the lifetime needs, so that rounding in the summed
    // steps cannot leave a particle alive.
    Frames(16);
    EXPECT_FALSE(effect.isPlaying());
}

TEST_F(WorldTest, ParticlesFollowTheirClock) {
    auto& scaled = Placed("Scaled", {}).AddComponent<platform::ParticleEffect>();
    auto& unscaled = Placed("Unscaled", {}).AddComponent<platform::ParticleEffect>();
    unscaled.SetUseUnscaledTime(true);
    Frames(1);
    scaled.Play();
    unscaled.Play();
    // Stops the scaled clock only. The 90 frames below are 1.5 seconds of unscaled time, so this
    // relies on the effect's default lifetime being shorter than that.
    engine.clock().SetTimeScale(0);
    Frames(90);
    EXPECT_TRUE(scaled.isPlaying());
    EXPECT_FALSE(unscaled.isPlaying());
    // Stop has to work at once, even though the effect's own clock is standing still.
    scaled.Stop();
    EXPECT_FALSE(scaled.isPlaying());
}

}  // namespace
