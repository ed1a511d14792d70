/*
 * Turns the entries of the hero data file into templates. Registration parses the file once, reads
 * each entry into a plain description and moves that into a builder callback. When the callback
 * runs on a root object, it adds the contact area, the controller, the picture parts and the
 * animated face. The callback needs neither the JSON nor the file again.
 */
#include "scenes/hero_templates.h"

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/world/animator.h"
#include "platform/world/contact_area_2d.h"
#include "platform/world/sprite_renderer.h"
#include "platform/world/transform.h"
#include "play/character_ctrl.h"

namespace {

using nlohmann::json;
using platform::Vector2;

constexpr std::string_view kHeroData = "data/heroes.json";
constexpr std::string_view kHeroFolder = "Characters/";
constexpr std::string_view kCharacterTag = "Character";
constexpr std::string_view kSmileTrigger = "RuneReaction";

struct HeroPart {
    std::string name;
    std::string art;
    Vector2 size;
    Vector2 position;
    int order = 0;
};

// The face: a picture part whose animator idles (with a blink) and smiles on the trigger.
struct HeroFace {
    HeroPart part;
    std::string blink;
    std::string smile;
    // These defaults stand when the data omits a length. The blink picture shows from blinkAt to
    // the end of the loop, here 4.0 - 3.75 = 0.25 seconds, so blinkAt has to stay below
    // idleLength.
    float idleLength = 4.0f;
    float blinkAt = 3.75f;
    float smileLength = 1.2f;
};

struct HeroDescription {
    std::string name;
    Vector2 contactSize;
    Vector2 contactOffset;
    std::vector<HeroPart> parts;
    HeroFace face;
};

// Expects an array of two numbers. A shorter array or another type throws, while elements after
// the second are ignored.
Vector2 ReadVector(const json& value) {
    return {value.at(0).get<float>(), value.at(1).get<float>()};
}

HeroPart ReadPart(const json& entry, std::string name, std::string art) {
    return {std::move(name), std::move(art), ReadVector(entry.at("size")),
            ReadVector(entry.at("position")), entry.at("order").get<int>()};
}

// Throws json exceptions on a missing or mistyped field; the caller logs and skips the hero.
HeroDescription ReadHero(const json& entry) {
    HeroDescription hero;
    hero.name = entry.at("name").get<std::string>();
    const json& contact = entry.at("contact");
    hero.contactSize = ReadVector(contact.at("size"));
    hero.contactOffset = ReadVector(contact.at("offset"));
    for (const json& part : entry.at("parts")) {
        hero.parts.push_back(
            ReadPart(part, part.at("name").get<std::string>(), part.at("art").get<std::string>()));
    }
    const json& face = entry.at("face");
    // The face has no name or art field of its own: its name is fixed and its idle picture serves
    // as the part's art.
    hero.face.part = ReadPart(face, "Face", face.at("idle").get<std::string>());
    hero.face.blink = face.at("blink").get<std::string>();
    hero.face.smile = face.at("smile").get<std::string>();
    // The default covers only an absent key. A key with the wrong type, such as a string, still
    // throws and drops the whole hero.
    hero.face.idleLength = face.value("idleLength", hero.face.idleLength);
    hero.face.blinkAt = face.value("blinkAt", hero.face.blinkAt);
    hero.face.smileLength = face.value("smileLength", hero.face.smileLength);
    return hero;
}

platform::SpriteRenderer& AddPart(platform::Object& root, const HeroPart& part) {
    platform::Object& object = root.CreateChild(part.name);
    platform::Transform::Of(object).SetLocalPosition(part.position);
    auto& renderer =
        object.AddComponent<platform::SpriteRenderer>(platform::Sprite{part.art, part.size});
    renderer.SetSortingOrder(part.order);
    return renderer;
}

platform::AnimationTrack FrameTrack(std::vector<platform::SpriteFrame> frames) {
    platform::AnimationTrack track;
    track.property = platform::AnimatedProperty::Frame;
    track.frames = std::move(frames);
    return track;
}

// "Idle" loops with one blink near its end; "RuneReaction" plays "Smile" once, then idles.
platform::Animator& AddFaceAnimator(platform::Object& face, const HeroFace& description) {
    // Idle, blink and smile pictures are all drawn at the face part's size, so their art needs
    // matching proportions.
    const Vector2 size = description.part.size;
    auto& animator = face.AddComponent<platform::Animator>();
    animator.AddState({"Idle",
                       description.idleLength,
                       true,
                       {FrameTrack({{0.0f, {description.part.art, size}},
                                    {description.blinkAt, {description.blink, size}}})}});
    animator.AddState({"Smile",
                       description.smileLength,
                       false,
                       {FrameTrack({{0.0f, {description.smile, size}}})}});
    animator.AddTransition({"", "Smile", std::string(kSmileTrigger), "", true, false});
    animator.AddTransition({"Smile", "Idle", "", "", true, true});
    return animator;
}

void BuildHero(platform::Object& root, const HeroDescription& hero) {
    root.SetTag(std::string(kCharacterTag));
    platform::Transform::Of(root);
    root.AddComponent<platform::ContactArea2D>().SetBox(hero.contactSize, hero.contactOffset);
    auto& controller = root.AddComponent<CharacterCtrl>();
    for (const HeroPart& part : hero.parts) {
        AddPart(root, part);
    }
    // The animator goes on the same object as the face's renderer, and the controller keeps a
    // pointer to it.
    platform::SpriteRenderer& face = AddPart(root, hero.face.part);
    controller.FaceAnimator = &AddFaceAnimator(face.gameObject(), hero.face);
}

std::optional<json> ReadHeroData(platform::Engine& engine) {
    const std::optional<std::string> text = engine.assets().ReadText(kHeroData);
    if (!text) {
        engine.log().Write("Hero data " + std::string(kHeroData) + " is missing");
        return std::nullopt;
    }
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // turns into a log line.
    json data = json::parse(*text, nullptr, false);
    // The order matters: contains() is false for anything but an object, so the indexing after it
    // neither throws nor inserts an empty "heroes" entry.
    if (data.is_discarded() || !data.contains("heroes") || !data["heroes"].is_array()) {
        engine.log().Write("Hero data " + std::string(kHeroData) + " has no list of heroes");
        return std::nullopt;
    }
    return data;
}

}  // namespace

// "vellor_0" becomes "Characters/vellor_0". The play screen loads heroes through this same
// function, so names in the data must match the ones it asks for.
std::string HeroTemplatePath(std::string_view name) {
    return std::string(kHeroFolder) + std::string(name);
}

void RegisterHeroTemplates(platform::Engine& engine) {
    const std::optional<json> data = ReadHeroData(engine);
    if (!data) {
        return;
    }
    std::size_t index = 0;
    // Indexing a const json needs the key to exist, which ReadHeroData has already checked.
    for (const json& entry : (*data)["heroes"]) {
        // The try sits inside the loop, so a bad entry costs only that hero and the rest still
        // register.
        try {
            HeroDescription hero = ReadHero(entry);
            const std::string path = HeroTemplatePath(hero.name);
            // Path and name are copied out first, because the description is moved into the
            // callback below, which then owns it beyond this loop pass.
            std::string name = hero.name;
            engine.templates().Register(
                path, {std::move(name), [hero = std::move(hero)](platform::Object& root) {
                           BuildHero(root, hero);
                       }});
        } catch (const json::exception& error) {
            // Reports the position, not the name, since the name may be the field that failed to
            // read.
            engine.log().Write("Hero " + std::to_string(index) + " in " + std::string(kHeroData) +
                               " is left out: " + error.what());
        }
        // Counts skipped entries too, so the logged number is the zero-based place in the list: a
        // bad third entry is "Hero 2".
        ++index;
    }
}
