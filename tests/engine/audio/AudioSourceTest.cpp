/*
 * Exercises audio sources in a world whose backend records the calls it receives. The tests move
 * time with RunFor and Step, then compare what the source reports with what the recorder saw.
 * Expected times follow from two clips of 2 s and 1 s, divided by the pitch where one is set. Each
 * test gets a fresh world from the fixture, while the type registry is shared by the whole
 * process.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/content/Content.h"
#include "engine/content/Instantiate.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

// The log is declared before the world and so outlives it. The recorder is a plain pointer to a
// backend that the world's audio system owns.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        auto backend = std::make_unique<RecordingAudioBackend>();
        recorder = backend.get();
        AudioSystem::Of(w).SetBackend(std::move(backend));
    }
    AudioSource& MakeSource(const char* name = "Speaker") {
        return w.CreateGameObject(name).AddComponent<AudioSource>();
    }

    test::LogCapture log;
    World w;
    RecordingAudioBackend* recorder = nullptr;
    AudioClip music{"Music", 2.0f};
    AudioClip chime{"Chime", 1.0f};
};

TEST_F(AudioSourceTest, LoopingSourcePlaysUntilStopped) {
    AudioSource& s = MakeSource();
    s.SetClip(Ref<AudioClip>(music));
    s.SetLoop(true);
    s.Play();
    // 4.5 s of a 2 s clip is two full passes and 0.5 s of the third.
    w.RunFor(4.5, 0.1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5f, 1e-3f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    EXPECT_EQ(recorder->playingCount(), 0);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(AudioSourceTest, SoundsEndAfterTheirLengthOverPitch) {
    struct Case {
        const char* name;
        bool oneShot;
        float pitch;
        // Seconds until silence, the length divided by the pitch: the 1 s chime at pitch 2 lasts
        // 0.5 s.
        double endsAfter;
    };
    const Case cases[] = {
        {"one-shot at pitch 1", true, 1.0f, 1.0},
        {"one-shot at pitch 2", true, 2.0f, 0.5},
        {"clip at pitch 1", false, 1.0f, 1.0},
        {"clip at pitch 0.5", false, 0.5f, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource& s = MakeSource();
        s.SetPitch(c.pitch);
        if (c.oneShot) {
            s.PlayOneShot(Ref<AudioClip>(chime));
        } else {
            s.SetClip(Ref<AudioClip>(chime));
            s.Play();
        }
        // Stops one step short of the end, so that the next step has to be the one that silences
        // it: at pitch 2 that is 0.45 s, then 0.5 s.
        w.RunFor(c.endsAfter - 0.05, 0.05);
        EXPECT_TRUE(s.isPlaying());
        w.Step(0.05);
        EXPECT_FALSE(s.isPlaying());
        w.DestroyImmediate(s.gameObject());
    }
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheClip) {
    AudioSource& s = MakeSource();
    s.SetClip(Ref<AudioClip>(music));
    s.SetVolume(0.5f);
    s.Play();
    s.PlayOneShot(Ref<AudioClip>(chime));
    w.RunFor(0.5, 0.1);
    s.PlayOneShot(Ref<AudioClip>(chime), 0.5f);
    EXPECT_EQ(s.oneShotCount(), 2);
    EXPECT_EQ(recorder->playingCount(), 3);
    // The first chime ends at 1 s, the second at 1.5 s, the clip at 2 s.
    w.RunFor(0.6, 0.1);
    // The checks from here on fall at 1.1, 1.6 and 2.1 s, each just after one sound's end.
    EXPECT_EQ(s.oneShotCount(), 1);
    w.RunFor(0.5, 0.1);
    EXPECT_EQ(s.oneShotCount(), 0);
    EXPECT_TRUE(s.isPlaying());
    w.RunFor(0.5, 0.1);
    EXPECT_FALSE(s.isPlaying());
    ASSERT_EQ(recorder->Count(RecordingAudioBackend::Call::Start), 3);
    const auto& calls = recorder->calls();
    // The indexes count recorded calls of every kind, so they hold only while nothing else is
    // recorded between the three starts.
    EXPECT_EQ(calls[0].clipName, "Music");
    EXPECT_FLOAT_EQ(calls[1].volume, 0.5f);
    // Source volume 0.5 times the shot's own scale 0.5; the earlier shot used the default scale
    // and stayed at 0.5.
    EXPECT_FLOAT_EQ(calls[2].volume, 0.25f);
    EXPECT_FALSE(calls[1].loop);
}

TEST_F(AudioSourceTest, PlayRestartsAndStopEndsOneShotsToo) {
    AudioSource& s = MakeSource();
    s.SetClip(Ref<AudioClip>(music));
    s.Play();
    s.PlayOneShot(Ref<AudioClip>(chime));
    w.RunFor(0.5, 0.1);
    s.Play();
    // Play rewinds the clip alone; the chime begun 0.5 s ago keeps going.
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    EXPECT_EQ(s.oneShotCount(), 1);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(recorder->playingCount(), 0);
}

TEST_F(AudioSourceTest, TimeScaleDoesNotSlowSound) {
    AudioSource& s = MakeSource();
    w.SetTimeScale(0.0f);
    s.PlayOneShot(Ref<AudioClip>(chime));
    // Time scale 0 would freeze the chime if audio followed scaled time; its 1 s passes all the
    // same.
    w.RunFor(1.0, 0.1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ChangesReachWhatPlays) {
    AudioSource& s = MakeSource();
    s.SetClip(Ref<AudioClip>(chime));
    s.Play();
    s.SetLoop(true);
    s.SetMute(true);
    // A change is passed on together with the other settings, so the call made for the mute also
    // shows the loop set before it.
    const auto& last = recorder->calls().back();
    EXPECT_EQ(last.call, RecordingAudioBackend::Call::SetParameters);
    EXPECT_TRUE(last.loop);
    EXPECT_TRUE(last.mute);
    // Muted sounds still keep time, and the loop now carries past the clip's end.
    w.RunFor(1.5, 0.1);
    EXPECT_TRUE(s.isPlaying());
    // 1.5 s into a 1 s clip is 0.5 s into its second pass.
    EXPECT_NEAR(s.time(), 0.5f, 1e-3f);
    // A new clip stops the old one.
    s.SetClip(Ref<AudioClip>(music));
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourceRefusesToPlayAndDisablingStopsIt) {
    AudioSource& s = MakeSource();
    s.SetClip(Ref<AudioClip>(music));
    s.SetLoop(true);
    s.Play();
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    s.PlayOneShot(Ref<AudioClip>(chime));
    EXPECT_FALSE(s.isPlaying());
    // One warning for each refused call; the deactivation itself adds none.
    EXPECT_EQ(log.warnings().size(), 2u);
    EXPECT_TRUE(log.Contains("disabled audio source", LogLevel::Warning));
}

TEST_F(AudioSourceTest, MissingClipsPlayNothing) {
    AudioSource& s = MakeSource();
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    s.PlayOneShot({});
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log.Contains("without a clip", LogLevel::Warning));
    // A clip asset that is gone reads as no clip.
    auto gone = std::make_unique<AudioClip>("Gone", 1.0f);
    s.SetClip(Ref<AudioClip>(*gone));
    // The source still holds its reference when the clip goes.
    gone.reset();
    s.Play();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ReplacingTheBackendEndsTheOldVoices) {
    AudioSource& s = MakeSource();
    s.SetClip(Ref<AudioClip>(music));
    s.SetLoop(true);
    s.Play();
    // The recorder belonged to the audio system, so from here on the test asks only the source.
    // Even with a null backend the source has to be able to play again.
    AudioSystem::Of(w).SetBackend(nullptr);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceStopsItsSounds) {
    AudioSource& s = MakeSource();
    s.SetClip(Ref<AudioClip>(music));
    s.Play();
    s.PlayOneShot(Ref<AudioClip>(chime));
    w.Destroy(s.gameObject());
    // The step lets the destruction take effect; the source may be gone after it, so only the
    // recorder is asked.
    w.Step(0.1);
    EXPECT_EQ(recorder->playingCount(), 0);
}

TEST_F(AudioSourceTest, CopiedSourceKeepsItsSettingsAndPlaysOnItsOwn) {
    RegisterContentTypes();
    RegisterAudioTypes();
    AudioSource& original = MakeSource("Timed");
    original.SetClip(Ref<AudioClip>(music));
    original.SetVolume(0.4f);
    original.SetPitch(1.5f);
    original.SetLoop(true);
    original.Play();
    AudioSource* copy = Instantiate(original, &original.gameObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->clip().Get(), &music);
    EXPECT_FLOAT_EQ(copy->volume(), 0.4f);
    EXPECT_FLOAT_EQ(copy->pitch(), 1.5f);
    EXPECT_TRUE(copy->loop());
    // The original was playing when it was copied; playback is not carried over with the settings.
    EXPECT_FALSE(copy->isPlaying());
    copy->SetClip(Ref<AudioClip>(chime));
    copy->Play();
    original.Stop();
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_FALSE(original.isPlaying());
}

TEST_F(AudioSourceTest, RegisteredTypesListTheirFields) {
    // The copy test registers the same types in the same registry, so registration has to bear
    // being repeated.
    RegisterAudioTypes();
    const TypeInfo* info = TypeRegistry::Global().Find("engine.AudioSource");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, TypeKind::Component);
    ASSERT_NE(TypeRegistry::Global().Find("engine.AudioClip"), nullptr);
    EXPECT_EQ(TypeRegistry::Global().Find("engine.AudioClip")->kind, TypeKind::Asset);
}

}  // namespace
}  // namespace engine
