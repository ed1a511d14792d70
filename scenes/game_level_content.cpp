/*
 * Loads enemy and level data from two JSON files and turns it into the world objects of the game:
 * two edge markers, the packs of enemies, the bosses, and the LevelContentManager that refers to
 * them. LoadContent reads and checks everything before any object is made, so the data is used
 * whole or not at all. Without data the manager is still created and given the screen's
 * references, but no enemies. The order matters: markers before enemies, enemies and bosses before
 * the manager, and the screen's references before the boss list.
 */
#include "scenes/game_level_content.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "enemies/enemy_ctrl.h"
#include "platform/core/engine.h"
#include "platform/world/animator.h"
#include "platform/world/contact_area_2d.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/transform.h"
#include "state/variables.h"

namespace {

using nlohmann::json;
using platform::Engine;
using platform::Object;
using platform::Sprite;
using platform::SpriteRenderer;
using platform::Transform;
using platform::Vector2;

constexpr std::string_view kEnemyData = "data/enemies.json";
constexpr std::string_view kLevelData = "data/levels.json";

// Enemies draw above the backdrop layers and below the hero; the rune above its enemy.
constexpr int kBossOrder = 9;
constexpr int kEnemyOrder = 10;
constexpr int kMinionOrder = 11;
constexpr int kRuneOrder = 12;

// Boss2's attack: a short swell of its body when it sends a minion.
constexpr float kAttackLength = 0.3f;
constexpr float kAttackSwell = 1.12f;

struct Looks {
    Sprite body;
    std::vector<Sprite> stages;  // stacked on the body, one shown at a time
    // Size of the contact box. AddEnemy raises it by half its height so that it rests on the feet.
    Vector2 contact;
    Vector2 runeAt;  // from the feet
};

struct EnemyData {
    EnemyType type = EnemyType::type1;
    float offsetGradientValue = 0.0f;
    Looks looks;
};

struct BossData {
    EnemyData enemy;
    // Runs parallel to greys: form i goes with grey i, and ReadBoss fills both in one loop to keep
    // them equal in length.
    std::vector<Sprite> forms;
    std::vector<float> greys;
    float bossMoveSpeed = 0.3f;
    platform::Color startColor;
    // Meaningful only when minion is set; ReadBoss reads the two together.
    Vector2 minionStartPoint;
    std::optional<EnemyData> minion;
};

// The checked content of both files. Each list in levels holds indices into packs, so reordering
// the packs changes what the levels contain.
struct ContentData {
    Vector2 rightPoint;
    Vector2 leftPoint;
    Sprite rune;
    std::vector<std::vector<EnemyData>> packs;
    std::vector<BossData> bosses;
    std::vector<std::vector<int>> levels;
    float speedMin = 2.0f;
    float speedMax = 5.5f;
    float increaseSpeed = 0.2f;
    float tutorGrey = 0.0f;
};

// at() throws when the value is not an array or has fewer than two elements; further elements are
// ignored.
Vector2 ReadVector(const json& value) {
    return {value.at(0).get<float>(), value.at(1).get<float>()};
}

Sprite ReadSprite(const json& value) {
    return {value.at("art").get<std::string>(), ReadVector(value.at("size"))};
}

EnemyType ReadType(const json& value) {
    static constexpr std::pair<std::string_view, EnemyType> kNames[] = {
        {"type1", EnemyType::type1},        {"type2", EnemyType::type2},
        {"type3", EnemyType::type3},        {"type4", EnemyType::type4},
        {"type0", EnemyType::type0},        {"boss1", EnemyType::boss1},
        {"boss2", EnemyType::boss2},        {"boss3", EnemyType::boss3},
        {"boss2mini", EnemyType::boss2mini}};
    const std::string name = value.get<std::string>();
    for (const auto& [text, type] : kNames) {
        if (name == text) {
            return type;
        }
    }
    // LoadContent catches this as a std::exception, so a single misspelt type discards all the
    // content and not just one enemy.
    throw std::invalid_argument("unknown enemy type \"" + name + "\"");
}

Looks ReadLooks(const json& shape) {
    Looks looks;
    looks.body = ReadSprite(shape.at("body"));
    // The stages may be left out, which gives an empty list. The other fields of a shape are
    // required and throw when absent.
    for (const json& stage : shape.value("stages", json::array())) {
        looks.stages.push_back(ReadSprite(stage));
    }
    looks.contact = ReadVector(shape.at("contact"));
    looks.runeAt = ReadVector(shape.at("runeAt"));
    return looks;
}

// The entry names its shape instead of containing it, so several enemies can share one set of
// pictures and boxes. An unknown shape name throws.
EnemyData ReadEnemy(const json& entry, const json& shapes) {
    return {ReadType(entry.at("type")), entry.at("offsetGradientValue").get<float>(),
            ReadLooks(shapes.at(entry.at("shape").get<std::string>()))};
}

BossData ReadBoss(const json& entry, const json& shapes) {
    BossData boss;
    boss.enemy.type = ReadType(entry.at("type"));
    boss.enemy.offsetGradientValue = entry.at("offsetGradientValue").get<float>();
    boss.bossMoveSpeed = entry.at("bossMoveSpeed").get<float>();
    // A boss has one size for all its forms, so changing form does not change its dimensions or
    // its place on the ground.
    const Vector2 size = ReadVector(entry.at("size"));
    for (const json& form : entry.value("forms", json::array())) {
        boss.forms.push_back({form.at("art").get<std::string>(), size});
        boss.greys.push_back(form.at("grey").get<float>());
    }
    // With forms, the first one is also the starting body and "art" is not read. Without forms,
    // "art" becomes required and throws when missing.
    const std::string art =
        boss.forms.empty() ? entry.at("art").get<std::string>() : boss.forms.front().art;
    boss.enemy.looks = {
        {art, size}, {}, ReadVector(entry.at("contact")), ReadVector(entry.at("runeAt"))};
    if (const auto color = entry.find("boss2StartColor"); color != entry.end()) {
        boss.startColor = {color->at(0).get<float>(), color->at(1).get<float>(),
                           color->at(2).get<float>(), color->at(3).get<float>()};
    }
    // The minion is optional, but once it is present "minionStartPoint" is required as well.
    if (const auto minion = entry.find("minion"); minion != entry.end()) {
        boss.minion = ReadEnemy(*minion, shapes);
        boss.minionStartPoint = ReadVector(entry.at("minionStartPoint"));
    }
    return boss;
}

// Throws on a missing or mistyped field; the caller logs it and builds no enemies.
ContentData ReadContent(const json& enemies, const json& levels) {
    ContentData data;
    const json& field = enemies.at("field");
    data.rightPoint = ReadVector(field.at("rightPoint"));
    data.leftPoint = ReadVector(field.at("leftPoint"));
    data.rune = ReadSprite(enemies.at("rune"));
    const json& shapes = enemies.at("shapes");
    for (const json& pack : enemies.at("packs")) {
        // This reference is good only until the next emplace_back on packs, which may move the
        // elements; it is used within this pass alone.
        std::vector<EnemyData>& members = data.packs.emplace_back();
        for (const json& entry : pack.at("enemies")) {
            members.push_back(ReadEnemy(entry, shapes));
        }
    }
    for (const json& boss : enemies.at("bosses")) {
        data.bosses.push_back(ReadBoss(boss, shapes));
    }
    for (const json& level : levels.at("levels")) {
        data.levels.push_back(level.at("packs").get<std::vector<int>>());
    }
    data.speedMin = levels.at("speedMin").get<float>();
    data.speedMax = levels.at("speedMax").get<float>();
    data.increaseSpeed = levels.at("increaseSpeed").get<float>();
    data.tutorGrey = levels.at("tutorGrey").get<float>();
    return data;
}

// Every level needs a list, and every index in it a pack with at least one enemy.
std::optional<std::string> FindDataFault(const ContentData& data) {
    // Extra lists beyond LevelsMax are allowed, though the loop below checks them too.
    if (data.levels.size() < static_cast<std::size_t>(Variables::LevelsMax)) {
        return "fewer level lists than levels";
    }
    for (std::size_t level = 0; level < data.levels.size(); ++level) {
        if (data.levels[level].empty()) {
            return "level " + std::to_string(level) + " names no pack";
        }
        for (const int pack : data.levels[level]) {
            // The range is tested before the index is used. With three packs, 0 to 2 are valid,
            // while -1 and 3 are reported as faults.
            if (pack < 0 || pack >= static_cast<int>(data.packs.size()) ||
                data.packs[pack].empty()) {
                return "level " + std::to_string(level) + " names pack " + std::to_string(pack) +
                       ", which has no enemy";
            }
        }
    }
    return std::nullopt;
}

std::optional<json> ReadJson(Engine& engine, std::string_view path) {
    const std::optional<std::string> text = engine.assets().ReadText(path);
    if (!text) {
        engine.log().Write("Level content: " + std::string(path) + " is missing");
        return std::nullopt;
    }
    // Parsing without exceptions gives a discarded value for bad text, so the log can name the
    // file at fault.
    json value = json::parse(*text, nullptr, false);
    if (value.is_discarded()) {
        engine.log().Write("Level content: " + std::string(path) + " is not valid JSON");
        return std::nullopt;
    }
    return value;
}

std::optional<ContentData> LoadContent(Engine& engine) {
    const std::optional<json> enemies = ReadJson(engine, kEnemyData);
    const std::optional<json> levels = ReadJson(engine, kLevelData);
    // Tested only after both reads, so when both files are at fault, both are logged in the same
    // run.
    if (!enemies || !levels) {
        return std::nullopt;
    }
    // Reading throws on the first bad field, whether from the JSON library or from ReadType. Both
    // kinds derive from std::exception and end here as one log line and no content.
    try {
        ContentData data = ReadContent(*enemies, *levels);
        if (const auto fault = FindDataFault(data)) {
            engine.log().Write("Level content: " + *fault);
            return std::nullopt;
        }
        return data;
    } catch (const std::exception& error) {
        engine.log().Write(std::string("Level content: ") + error.what());
        return std::nullopt;
    }
}

Object& AddMarker(Engine& engine, std::string name, std::string_view tag, Vector2 position) {
    Object& marker = engine.CreateObject(std::move(name));
    marker.SetTag(std::string(tag));
    Transform::Of(marker).SetLocalPosition(position);
    return marker;
}

SpriteRenderer& AddPicture(Object& parent, std::string name, const Sprite& sprite, Vector2 at,
                           int order) {
    Object& object = parent.CreateChild(std::move(name));
    Transform::Of(object).SetLocalPosition(at);
    auto& renderer = object.AddComponent<SpriteRenderer>(sprite);
    renderer.SetSortingOrder(order);
    return renderer;
}

// The root stands at the feet: the body on it, the stage pictures stacked on the body.
EnemyCtrl& AddEnemy(Engine& engine, std::string name, const EnemyData& data, const Sprite& rune,
                    Vector2 position, int order) {
    Object& root = engine.CreateObject(std::move(name));
    Transform::Of(root).SetLocalPosition(position);
    const Looks& looks = data.looks;
    // The box is centred at half its height, which puts its lower edge on the feet: a box 2 high
    // is centred at 1 and covers 0 to 2.
    root.AddComponent<platform::ContactArea2D>().SetBox(looks.contact,
                                                        {0.0f, looks.contact.y * 0.5f});
    auto& enemy = root.AddComponent<EnemyCtrl>();
    // These fields are set after AddComponent returns, so nothing EnemyCtrl does while being added
    // can rely on them.
    enemy.Type = data.type;
    enemy.offsetGradientValue = data.offsetGradientValue;
    enemy.EnemyRenderer =
        &AddPicture(root, "EnemyRenderer", looks.body, {0.0f, looks.body.size.y * 0.5f}, order);
    for (std::size_t i = 0; i < looks.stages.size(); ++i) {
        const Sprite& stage = looks.stages[i];
        // Depends on the body and the stage's own height but not on i, so the stages all stand on
        // the same spot. With a body 3 high and a stage 1 high, the centre is 3.5.
        const Vector2 at{0.0f, looks.body.size.y + stage.size.y * 0.5f};
        enemy.EnemyStagesRenders.push_back(
            &AddPicture(root, "EnemyStagesRenders" + std::to_string(i), stage, at, order));
    }
    SpriteRenderer& runeRenderer = AddPicture(root, "RuneSprt", rune, looks.runeAt, kRuneOrder);
    // The rune starts fully transparent; its object and renderer already exist and the enemy keeps
    // a pointer to the renderer.
    runeRenderer.SetColor(platform::Color::White().WithAlpha(0.0f));
    enemy.RuneSprt = &runeRenderer;
    return enemy;
}

void AddAttackAnimation(Object& root) {
    using platform::AnimatedProperty;
    auto& animator = root.AddComponent<platform::Animator>();
    const auto swell = [](AnimatedProperty property) {
        // The track finds its target by the child name "EnemyRenderer", which AddEnemy gives to
        // the body picture; the two strings must stay the same.
        return platform::AnimationTrack{
            "EnemyRenderer",
            property,
            {{0.0f, 1.0f}, {kAttackLength * 0.5f, kAttackSwell}, {kAttackLength, 1.0f}},
            {}};
    };
    // Has no tracks, so walking leaves the body's scale alone.
    animator.AddState({"Walk", 1.0f, true, {}});
    animator.AddState({"Attack",
                       kAttackLength,
                       false,
                       {swell(AnimatedProperty::ScaleX), swell(AnimatedProperty::ScaleY)}});
    animator.AddTransition(platform::AnimatorTransition::OnTrigger("", "Attack", "Attack"));
    animator.AddTransition(platform::AnimatorTransition::AtEnd("Attack", "Walk"));
}

// Waits disabled at the right point until its level's last pass but one.
EnemyCtrl& AddBoss(Engine& engine, int index, const BossData& data, const ContentData& content) {
    // The minion is an object of its own and not a child of the boss, so it does not move along
    // with it.
    EnemyCtrl* minion = nullptr;
    if (data.minion) {
        minion = &AddEnemy(engine, "Minion", *data.minion, content.rune, content.rightPoint,
                           kMinionOrder);
    }
    EnemyCtrl& boss = AddEnemy(engine, "Boss" + std::to_string(index), data.enemy, content.rune,
                               content.rightPoint, kBossOrder);
    // The same renderer under two names: a form shown through BossSprite replaces the body picture
    // itself.
    boss.BossSprite = boss.EnemyRenderer;
    boss.BossForms = data.forms;
    boss.gradientValues_Bosses = data.greys;
    boss.bossMoveSpeed = data.bossMoveSpeed;
    boss.boss2StartColor = data.startColor;
    if (minion != nullptr) {
        boss.Minion = minion;
        // A child of the boss, so the point keeps its offset from the boss's feet wherever the
        // boss goes.
        Object& start = boss.gameObject().CreateChild("minionStartPoint");
        Transform::Of(start).SetLocalPosition(data.minionStartPoint);
        boss.minionStartPoint = &start;
        // Only bosses with a minion get an animator, since the swell belongs to sending one out.
        AddAttackAnimation(boss.gameObject());
    }
    // Switched off last, once its pictures, start point and animator are in place.
    boss.gameObject().SetActive(false);
    return boss;
}

}  // namespace

LevelContentManager& BuildLevelContent(Engine& engine, const LevelContentManagerRefs& refs) {
    const std::optional<ContentData> content = LoadContent(engine);
    // The markers come first: enemies look them up when they are created.
    if (content) {
        AddMarker(engine, "RightPoint", Variables::RightPoint_Tag, content->rightPoint);
        AddMarker(engine, "LeftPoint", Variables::LeftPoint_Tag, content->leftPoint);
    }

    // Collected here because the manager that will hold them is created only after the enemies.
    std::vector<EnemiesPack> packs;
    std::vector<platform::ComponentRef<EnemyCtrl>> bosses;
    if (content) {
        for (std::size_t p = 0; p < content->packs.size(); ++p) {
            EnemiesPack& pack = packs.emplace_back();
            for (std::size_t i = 0; i < content->packs[p].size(); ++i) {
                const std::string name =
                    "EnemiesPack" + std::to_string(p) + "_EnemyCtrl" + std::to_string(i);
                // Each enemy of each pack is created now, at the right point. The packs keep the
                // file's order, which the indices in the level lists depend on.
                pack.EnemyCtrl.push_back(&AddEnemy(engine, name, content->packs[p][i],
                                                   content->rune, content->rightPoint,
                                                   kEnemyOrder));
            }
        }
        for (std::size_t b = 0; b < content->bosses.size(); ++b) {
            bosses.push_back(&AddBoss(engine, static_cast<int>(b), content->bosses[b], *content));
        }
    }

    // Created even when loading failed, so the function can return a valid reference; the speeds
    // then keep the manager's own defaults.
    auto& manager = engine.CreateObject("LevelContentManager").AddComponent<LevelContentManager>();
    if (content) {
        manager.SpeedCoefficient_Min = content->speedMin;
        manager.SpeedCoefficient_Max = content->speedMax;
        manager.increaseSpeed = content->increaseSpeed;
        manager.targetColorValueTutor = content->tutorGrey;
        for (const std::vector<int>& level : content->levels) {
            manager._LevelsEnemiesI.push_back({level});
        }
    }
    manager._EnemiesPack = std::move(packs);
    // What the screen builder made, then the bosses made here.
    static_cast<LevelContentManagerRefs&>(manager) = refs;
    // Must stay below the copy of refs, which replaces the manager's whole base part in one
    // assignment.
    manager.Boss = std::move(bosses);
    // The tutorial's hints wait hidden until it shows them.
    for (const platform::ObjectRef& hint : {refs.TextLine, refs.TutorArrow}) {
        // A hint the screen did not supply gives null here and is skipped.
        if (Object* target = hint.Get()) {
            target->SetActive(false);
        }
    }
    return manager;
}
