/*
 * Keeps a press count in memory, mirrors it to the preferences and shows it in a label. Start
 * loads the saved count before the first display; each press then updates memory, store, label and
 * sound in that order.
 */
#include "game/DemoCounter.h"

#include "engine/reflect/Reflector.h"
#include "engine/storage/Preferences.h"

namespace game {

void DemoCounter::Start() {
    if (engine::Preferences* prefs = engine::Preferences::Current()) clicks = prefs->GetInt(SaveKey, 0);
    ShowCount();
}

void DemoCounter::Count() {
    ++clicks;
    // Without a preferences store the count still works but lasts only as long as this component.
    if (engine::Preferences* prefs = engine::Preferences::Current()) prefs->SetInt(SaveKey, clicks);
    ShowCount();
    if (engine::AudioSource* source = sound.Get()) {
        if (click) source->PlayOneShot(click);
    }
}

void DemoCounter::ShowCount() {
    if (engine::Text* text = label.Get()) text->text = prefix + std::to_string(clicks);
}

void DemoCounter::Reflect(engine::Reflector& r) {
    r.Field("label", label);
    r.Field("prefix", prefix);
    r.Field("sound", sound);
    r.Field("click", click);
    r.Method("Count", &DemoCounter::Count);
}

}  // namespace game
