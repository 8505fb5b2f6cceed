/*
 * Pins down how sound records turn into playback. A recording backend notes the calls that would
 * reach the sound device, and the tests advance the world in 0.1 s steps and compare call counts
 * and source states. A record's duration, delay and own-source flag decide between a one-shot, the
 * shared long source and a source made for that id. The fixture also links the allowed flag to the
 * manager, so changing the flag travels through the event channel, stops or starts sound and
 * updates the stored preference. Another fixture keeps that preference on disk to check it across
 * two worlds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"
#include "engine/events/EventChannel.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/storage/PreferencesSystem.h"
#include "meta/audio/AudioManager.h"
#include "meta/audio/AudioTypeRegistration.h"
#include "tests/support/TestLog.h"

namespace meta {
namespace {

using Call = engine::RecordingAudioBackend::Call;
// `PlaySound` and `StopSpecificSound` take plain integers, so the ids are converted once here.
constexpr int Chest = static_cast<int>(AudioClipsType::ZUT_Chest_Opening);
constexpr int Sucking = static_cast<int>(AudioClipsType::ZUT_Sucking_oil);
constexpr int Drilling = static_cast<int>(AudioClipsType::ZUT_DrillMiniGame_Drilling);

// The record points at `clip`, so the clip must outlive the settings. The volume is fixed at 0.5,
// a value the backend checks can tell from full volume.
AudioClipsData Record(AudioClipsType type, engine::AudioClip& clip, float duration, float delay = 0.0f,
                      bool own = false, float pitch = 1.0f) {
    AudioClipsData d;
    d.audioClipsType = type;
    d.audioClip = &clip;
    d.duration = duration;
    d.delayBeforLoop = delay;
    d.pitch = pitch;
    d.volume = 0.5f;
    d.playItInSeperatedSources = own;
    return d;
}

/// A manager wired as the scene wires it: three sources, the settings, the allowed flag
/// whose change reaches OnAllowAudioChanged.
class AudioManagerTest : public ::testing::Test {
protected:
    explicit AudioManagerTest(std::unique_ptr<engine::Preferences> store = nullptr) {
        w.AddSystem<engine::PreferencesSystem>(std::move(store));
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // The raw pointer is taken before ownership moves to the audio system, which keeps the
        // recorder alive from then on.
        recorder = backend.get();
        engine::AudioSystem::Of(w).SetBackend(std::move(backend));
        allowed.SetName("audioAllowed");
        allowed.initialValue = true;
        allowedChanged.replayBufferSize = 0;
        allowed.changed = &allowedChanged;
        allowed.OnEnable();
    }

    // The root stays inactive until the sources, settings and flag are assigned, because the
    // manager reads them when it starts. A test that needs a stored preference must write it
    // before this call. Calling again makes a new manager and points `effect`, `shared` and
    // `track` at its sources.
    AudioManager& MakeManager() {
        engine::GameObject& root = w.CreateGameObject("Audio");
        root.SetActive(false);
        effect = &w.CreateGameObject("Effects", &root).AddComponent<engine::AudioSource>();
        shared = &w.CreateGameObject("Long", &root).AddComponent<engine::AudioSource>();
        shared->SetVolume(0.7f);
        track = &w.CreateGameObject("Music", &root).AddComponent<engine::AudioSource>();
        track->SetClip(&music);
        track->SetLoop(true);
        auto& m = root.AddComponent<AudioManager>();
        m.effectSource = effect;
        m.effectSourceDuration = shared;
        m.soundTrackSource = track;
        m.audioSettings = &settings;
        m.audioAllowed = &allowed;
        engine::Ref<AudioManager> ref(&m);
        // The listener holds a reference that it checks on each change, so a change of the flag
        // after the manager was destroyed does nothing.
        switchWiring = engine::Subscribe(allowedChanged, ref, [ref](const bool& v) {
            if (auto* manager = ref.Get()) manager->OnAllowAudioChanged(v);
        });
        root.SetActive(true);
        w.Step(0.1);  // the music starts before the first frame
        // Time zero for `RunUntil` is set after this first frame, and the calls so far are
        // dropped. `Starts()` therefore leaves out the first start of the music.
        started = w.time().unscaledTime;
        recorder->ClearCalls();
        return m;
    }
    engine::Preferences& Store() { return w.GetSystem<engine::PreferencesSystem>()->store(); }
    int Starts() const { return recorder->Count(Call::Start); }
    /// Seconds after the manager was made.
    void RunUntil(double at) {
        const double now = w.time().unscaledTime - started;
        if (at > now) w.RunFor(at - now, 0.1);
    }

    // Declared first, so it is built before the world and destroyed after it, and catches messages
    // from the world's whole life.
    engine::test::LogCapture log;
    engine::World w;
    double started = 0.0;
    engine::RecordingAudioBackend* recorder = nullptr;
    // The effect clips last 1 s at normal pitch, and the times in the tests are worked out from
    // that. The music lasts 30 s, so it does not end within a test.
    engine::AudioClip clip{"game/Clip", 1.0f};
    engine::AudioClip other{"game/Other", 1.0f};
    engine::AudioClip music{"game/Music", 30.0f};
    AudioClipsSettings settings;
    engine::EventChannel<bool> allowedChanged;
    engine::SharedVariable<bool> allowed;
    engine::Subscription switchWiring;
    engine::AudioSource* effect = nullptr;
    engine::AudioSource* shared = nullptr;
    engine::AudioSource* track = nullptr;
};

TEST_F(AudioManagerTest, HowEachRecordPlaysOnTheRecordingBackend) {
    enum class Where { OneShot, Shared, Own };
    // `at` counts seconds since the case's world began, and `starts` is the total number of start
    // calls up to then, not those since the last check.
    struct Check {
        double at;
        int starts;
        bool playing;
    };
    // `where` names the source expected to play, and `loops` is the loop setting of the first
    // recorded call. It is false for a loop with a pause, since there the manager starts each
    // repeat itself.
    struct Case {
        const char* name;
        float duration;
        float delay;
        bool own;
        float pitch;
        Where where;
        bool loops;
        std::vector<Check> checks;
    };
    // Check times keep clear of the moments when something changes. At pitch 1.25 the 1 s clip
    // lasts 0.8 s, so it plays at 0.5 and is over at 1.2. A duration of 1.5 plays at 1.4 and is
    // silent at 1.6, with one start because the source itself loops. With a pause of 0.5 the cycle
    // is 1.5 s: sound until about 1.0, silence at 1.25, a third start before 1.75 and a fourth
    // before 3.3. Two starts are already counted at 0.5, before the clip could have ended once.
    const Case cases[] = {
        {"duration 0 plays once on the one-shot source",
         0.0f,
         0.0f,
         false,
         1.25f,
         Where::OneShot,
         false,
         {{0.5, 1, true}, {1.2, 1, false}}},
        {"a negative duration other than -1 plays once",
         -2.0f,
         3.0f,
         true,
         1.25f,
         Where::OneShot,
         false,
         {{0.5, 1, true}, {1.2, 1, false}}},
        {"a duration loops on the shared source for that long",
         1.5f,
         0.0f,
         false,
         1.0f,
         Where::Shared,
         true,
         {{0.5, 1, true}, {1.4, 1, true}, {1.6, 1, false}}},
        {"a duration loops on an own source for that long",
         1.5f,
         0.0f,
         true,
         0.5f,
         Where::Own,
         true,
         {{1.4, 1, true}, {1.6, 1, false}}},
        {"-1 loops on the shared source until stopped",
         -1.0f,
         0.0f,
         false,
         1.0f,
         Where::Shared,
         true,
         {{5.0, 1, true}}},
        {"-1 loops on an own source until stopped", -1.0f, -3.0f, true, 2.0f, Where::Own, true, {{5.0, 1, true}}},
        {"-1 with a pause replays after each full play and the pause",
         -1.0f,
         0.5f,
         false,
         1.0f,
         Where::Shared,
         false,
         {{0.5, 2, true}, {1.25, 2, false}, {1.75, 3, true}, {2.75, 3, false}, {3.3, 4, true}}},
        {"-1 with a pause on an own source",
         -1.0f,
         0.5f,
         true,
         1.0f,
         Where::Own,
         false,
         {{0.5, 2, true}, {1.25, 2, false}, {1.75, 3, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh world, so its clock starts at zero. The fixture's `recorder` is
        // pointed at this world's backend.
        engine::World world;
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        recorder = backend.get();
        engine::AudioSystem::Of(world).SetBackend(std::move(backend));
        world.AddSystem<engine::PreferencesSystem>();
        engine::GameObject& root = world.CreateGameObject("Audio");
        root.SetActive(false);
        auto& e = world.CreateGameObject("Effects", &root).AddComponent<engine::AudioSource>();
        auto& s = world.CreateGameObject("Long", &root).AddComponent<engine::AudioSource>();
        auto& m = root.AddComponent<AudioManager>();
        // No allowed flag and no music source are assigned here. The manager has to play without
        // them, and the first recorded call belongs to the effect.
        settings.AudioClipsDatas = {Record(AudioClipsType::ZUT_Sucking_oil, clip, c.duration, c.delay, c.own, c.pitch)};
        m.effectSource = &e;
        m.effectSourceDuration = &s;
        m.audioSettings = &settings;
        root.SetActive(true);

        m.PlaySound(Sucking);
        engine::AudioSource* used = c.where == Where::OneShot ? &e : &s;
        if (c.where == Where::Own) {
            // The own source must exist as soon as `PlaySound` returns, before a frame has run.
            // The size is asserted because the next line reads the first entry.
            ASSERT_EQ(m.soundsDeferents.size(), 1u);
            used = m.soundsDeferents.begin()->second.Get();
            EXPECT_EQ(&used->gameObject().parent()->transform(), &s.transform());
        } else {
            EXPECT_TRUE(m.soundsDeferents.empty());
        }
        ASSERT_GE(recorder->calls().size(), 1u);
        const auto& first = recorder->calls().front();
        EXPECT_EQ(first.clipName, "game/Clip");
        EXPECT_FLOAT_EQ(first.pitch, c.pitch);
        EXPECT_FLOAT_EQ(first.volume, 0.5f);
        EXPECT_EQ(first.loop, c.loops);
        for (const Check& check : c.checks) {
            const double now = world.time().unscaledTime;
            if (check.at > now) world.RunFor(check.at - now, 0.1);
            SCOPED_TRACE(engine::Str("at ", check.at, " s"));
            EXPECT_EQ(recorder->Count(Call::Start), check.starts);
            EXPECT_EQ(used->isPlaying(), check.playing);
        }
        // When a timed sound ends on the shared source its clip is taken off as well, so the
        // source is left empty.
        if (c.where == Where::Shared && c.duration > 0.0f) {
            EXPECT_FALSE(s.clip());
        }
        // `StopAudio` reaches the shared source and `StopSpecificSound` an own one, so together
        // they end a loop of either kind.
        m.StopAudio();
        m.StopSpecificSound(Sucking);
        const int starts = recorder->Count(Call::Start);
        // Five seconds cover more than three cycles of the paused loops, so a routine that was
        // still alive would show up as extra starts.
        world.RunFor(5.0, 0.1);
        EXPECT_EQ(recorder->Count(Call::Start), starts) << "nothing plays again once stopped";
        if (c.where != Where::OneShot) {
            EXPECT_FALSE(used->isPlaying());
        }
        EXPECT_FALSE(m.routineLoopDelay.IsRunning());
        EXPECT_TRUE(log.errors().empty());
        // The fixture's world becomes the current one again before this case's world goes out of
        // scope.
        w.MakeCurrent();
    }
}

TEST_F(AudioManagerTest, EveryIdIsLoggedAlsoWithSoundOff) {
    AudioManager& m = MakeManager();
    // The settings hold no records yet, so the 23 log lines show that the id is logged before a
    // record is needed.
    for (int id = 0; id <= 22; ++id) m.PlaySound(id);
    EXPECT_TRUE(log.Contains("PlayAudio ZUT_Chest_Opening"));
    EXPECT_TRUE(log.Contains("PlayAudio ZUT_DrillMiniGame_Sucking_oil"));
    EXPECT_TRUE(log.Contains("PlayAudio ZUT_PayMoney"));
    EXPECT_EQ(log.Count("PlayAudio "), 23);
    EXPECT_EQ(Starts(), 0) << "no record, nothing plays";

    // The record is added after the manager was made and still counts, since the settings are
    // consulted at play time.
    settings.AudioClipsDatas = {Record(AudioClipsType::ZUT_Chest_Opening, clip, 0.0f)};
    allowed.SetValue(false);
    log.Clear();
    m.PlaySound(Chest);
    EXPECT_EQ(log.Count("PlayAudio ZUT_Chest_Opening"), 1);
    EXPECT_EQ(Starts(), 0);
    // The chest sound asked for while sound was off is dropped, not queued, so the single start is
    // the music.
    allowed.SetValue(true);
    EXPECT_EQ(recorder->calls().back().clipName, "game/Music") << "switching on starts only the music";
    EXPECT_EQ(Starts(), 1);
}

TEST_F(AudioManagerTest, TheSwitchPersistsAndTheStoredValueIsReadAtCreation) {
    struct Case {
        const char* name;
        bool store;
        int stored;
        bool allowedAfter;
        bool musicAfter;
    };
    const Case cases[] = {
        {"nothing stored: sound is on", false, 0, true, true},
        {"stored 1: on", true, 1, true, true},
        {"stored 0: off, no music", true, 0, false, false},
        {"any other number counts as off", true, 7, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().DeleteAll();
        if (c.store) Store().SetInt("IsGameAudioAllowed", c.stored);
        // The flag is set to the opposite of the expected value, so the check passes only if the
        // manager overwrites it from the store.
        allowed.SetValue(!c.allowedAfter);
        AudioManager& m = MakeManager();
        EXPECT_EQ(allowed.Value(), c.allowedAfter);
        EXPECT_EQ(m.IsAudioAllowed(), c.allowedAfter);
        EXPECT_EQ(track->isPlaying(), c.musicAfter);
        // The old manager must be gone before the next case. Its listener would otherwise react to
        // the `SetValue` above and write over the stored number just prepared.
        w.DestroyImmediate(m.gameObject());
    }
}

TEST_F(AudioManagerTest, SwitchingWritesTheKeyStopsMusicAndLoopsButLetsOneShotsEnd) {
    // One record for each way of playing: one-shot, shared source and own source.
    settings.AudioClipsDatas = {Record(AudioClipsType::ZUT_Chest_Opening, clip, 0.0f),
                                Record(AudioClipsType::ZUT_Sucking_oil, clip, -1.0f),
                                Record(AudioClipsType::ZUT_DrillMiniGame_Drilling, other, -1.0f, 0.0f, true)};
    AudioManager& m = MakeManager();
    EXPECT_TRUE(track->isPlaying());
    m.PlaySound(Chest);
    m.PlaySound(Sucking);
    m.PlaySound(Drilling);
    allowed.SetValue(false);
    // The default of -1 tells a stored 0 from a missing key. No frame runs after `SetValue`, so
    // the change has to take effect within the call.
    EXPECT_EQ(Store().GetInt("IsGameAudioAllowed", -1), 0);
    EXPECT_FALSE(track->isPlaying());
    EXPECT_FALSE(shared->isPlaying());
    EXPECT_FALSE(m.soundsDeferents.at(AudioClipsType::ZUT_DrillMiniGame_Drilling)->isPlaying());
    EXPECT_TRUE(effect->isPlaying()) << "the one-shot plays out";
    allowed.SetValue(true);
    EXPECT_EQ(Store().GetInt("IsGameAudioAllowed", -1), 1);
    EXPECT_TRUE(track->isPlaying());
    EXPECT_FALSE(shared->isPlaying()) << "earlier effects do not come back";
}

// The timer belongs to the source, not to the sound that started it. The first sound's 1 s timer
// still runs after the swap at 0.5 and ends the endless second sound at about 1.0.
TEST_F(AudioManagerTest, SharedLongSoundsReplaceEachOtherAndTheFirstTimerStopsTheSecond) {
    settings.AudioClipsDatas = {Record(AudioClipsType::ZUT_Sucking_oil, clip, 1.0f),
                                Record(AudioClipsType::ZUT_DrillMiniGame_Drilling, other, -1.0f)};
    AudioManager& m = MakeManager();
    m.PlaySound(Sucking);
    RunUntil(0.5);
    m.PlaySound(Drilling);
    EXPECT_EQ(shared->clip().Get(), &other);
    RunUntil(1.1);
    EXPECT_FALSE(shared->isPlaying());
    EXPECT_FALSE(shared->clip());
}

TEST_F(AudioManagerTest, OnlyOwnSourcesStopBySpecificIdAndOnlyTheFirstRecordOfAnIdPlays) {
    // Two records share an id. The first loops on the shared source, while the second would play
    // as a one-shot and raise `oneShotCount` to 1.
    settings.AudioClipsDatas = {Record(AudioClipsType::ZUT_Sucking_oil, clip, -1.0f),
                                Record(AudioClipsType::ZUT_Sucking_oil, other, 0.0f),
                                Record(AudioClipsType::ZUT_DrillMiniGame_Drilling, other, -1.0f, 0.0f, true)};
    AudioManager& m = MakeManager();
    m.PlaySound(Sucking);
    EXPECT_EQ(shared->clip().Get(), &clip);
    EXPECT_EQ(effect->oneShotCount(), 0);
    // Stopping by id looks only at own sources, so a sound on the shared source plays on.
    m.StopSpecificSound(Sucking);
    EXPECT_TRUE(shared->isPlaying());
    m.PlaySound(Drilling);
    engine::AudioSource* own = m.soundsDeferents.at(AudioClipsType::ZUT_DrillMiniGame_Drilling).Get();
    m.StopAudio();
    EXPECT_FALSE(shared->isPlaying());
    EXPECT_TRUE(own->isPlaying()) << "stopping the shared sound leaves own sources alone";
    m.StopSpecificSound(Drilling);
    EXPECT_FALSE(own->isPlaying());
    EXPECT_FALSE(own->loop());
}

TEST_F(AudioManagerTest, AnOwnSourceIsAFreshSourceWithTheTemplatesSettingsMadeOncePerId) {
    settings.AudioClipsDatas = {Record(AudioClipsType::ZUT_Sucking_oil, clip, -1.0f, 0.0f, true),
                                Record(AudioClipsType::ZUT_DrillMiniGame_Drilling, other, -1.0f, 0.0f, true)};
    AudioManager& m = MakeManager();
    // Muted before the first play, because an own source takes over the shared source's settings
    // when it is made.
    shared->SetMute(true);
    m.PlaySound(Sucking);
    m.PlaySound(Sucking);
    m.PlaySound(Drilling);
    ASSERT_EQ(m.soundsDeferents.size(), 2u);
    // Three plays of two ids leave two children, so the repeated id reused its source.
    EXPECT_EQ(shared->gameObject().childCount(), 2u);
    for (auto& [type, ref] : m.soundsDeferents) {
        SCOPED_TRACE(engine::EnumName(type));
        engine::AudioSource* own = ref.Get();
        ASSERT_NE(own, nullptr);
        // Own sources hang below the shared one. Cloning that object for the second id would have
        // copied the first id's source along with it.
        EXPECT_EQ(own->gameObject().childCount(), 0u) << "no copy of an earlier own source below it";
        EXPECT_TRUE(own->mute());
        EXPECT_TRUE(own->isPlaying());
    }
    m.StopSpecificSound(Sucking);
    m.StopSpecificSound(Drilling);
    EXPECT_EQ(recorder->playingCount(), 1) << "only the music";
}

TEST_F(AudioManagerTest, ALoopWithAPauseEndsWhenReplacedOrWhenAnotherLongSoundTakesItsSource) {
    settings.AudioClipsDatas = {Record(AudioClipsType::ZUT_Sucking_oil, clip, -1.0f, 0.5f),
                                Record(AudioClipsType::ZUT_DrillMiniGame_Drilling, other, -1.0f, 0.5f, true),
                                Record(AudioClipsType::ZUT_PayMoney, other, 2.0f)};
    AudioManager& m = MakeManager();
    m.PlaySound(Sucking);
    // The handle is copied now, because the next `PlaySound` puts its own routine into
    // `routineLoopDelay`.
    engine::RoutineHandle first = m.routineLoopDelay;
    m.PlaySound(Drilling);
    // There is one routine for all paused loops, so a new one ends the old even though the two
    // sounds use different sources.
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(m.routineLoopDelay.IsRunning());
    EXPECT_TRUE(m.loopDelayStarted);
    RunUntil(3.0);
    EXPECT_FALSE(shared->isPlaying()) << "the replaced loop played out once and never again";

    m.StopAudio();
    m.PlaySound(Sucking);
    // The 2 s sound takes over the shared source at about 3.0 and ends at about 5.0, so the source
    // is silent at 5.5. The next 2.5 s exceed the old loop's 1.5 s cycle and would reveal a
    // restart.
    m.PlaySound(static_cast<int>(AudioClipsType::ZUT_PayMoney));
    EXPECT_FALSE(m.routineLoopDelay.IsRunning());
    RunUntil(5.5);
    EXPECT_FALSE(shared->isPlaying());
    const int starts = Starts();
    RunUntil(8.0);
    EXPECT_EQ(Starts(), starts);
}

TEST(AudioTypes, RegisteredUnderTheirNames) {
    RegisterAudioTypes();
    // Registering twice must be harmless.
    RegisterAudioTypes();
    const engine::TypeRegistry& r = engine::TypeRegistry::Global();
    EXPECT_NE(r.Find("AudioManager"), nullptr);
    EXPECT_NE(r.Find("AudioClipsSettings"), nullptr);
    EXPECT_NE(r.Find("engine.AudioClip"), nullptr);
    EXPECT_EQ(engine::EnumName(AudioClipsType::Card), "Card");
    EXPECT_EQ(engine::EnumInfoOf<AudioClipsType>().values.size(), 23u);
}

/// A store on disk, so that the switch is shown surviving a restart.
class AudioSwitchOnDiskTest : public ::testing::Test {
protected:
    AudioSwitchOnDiskTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "audio-switch-XXXXXX").string();
        // Each test gets a new folder, so no earlier value can be found in it.
        folder = mkdtemp(pattern.data());
    }
    ~AudioSwitchOnDiskTest() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(AudioSwitchOnDiskTest, SoundSwitchedOffStaysOffAfterARestart) {
    engine::test::LogCapture log;
    // The order matters: the first pass switches sound off and the second expects to find it off.
    for (bool turnOff : {true, false}) {
        engine::World w;
        // The store is opened anew in each pass, and with a new world too, only the folder carries
        // the setting over.
        auto opened = engine::Preferences::Open(folder.string());
        ASSERT_TRUE(opened.store) << opened.error;
        w.AddSystem<engine::PreferencesSystem>(std::move(opened.store));
        engine::GameObject& go = w.CreateGameObject("Audio");
        go.SetActive(false);
        auto& music = w.CreateGameObject("Music", &go).AddComponent<engine::AudioSource>();
        engine::AudioClip track("game/Music", 30.0f);
        music.SetClip(&track);
        auto& m = go.AddComponent<AudioManager>();
        m.soundTrackSource = &music;
        go.SetActive(true);
        w.Step(0.1);
        if (turnOff) {
            EXPECT_TRUE(m.IsAudioAllowed());
            EXPECT_TRUE(music.isPlaying());
            // No allowed flag is wired here, so the change is passed to the manager directly.
            m.OnAllowAudioChanged(false);
            w.Quit();
        } else {
            // The manager reads the stored 0 as it starts, so the music must not have begun by the
            // first frame.
            EXPECT_FALSE(m.IsAudioAllowed());
            EXPECT_FALSE(music.isPlaying());
        }
    }
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace meta
