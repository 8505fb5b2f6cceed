/*
 * Compares the shipped audio assets with the WAV files they describe and with the playback
 * settings the game relies on. The fixture copies the audio assets into a temporary content
 * folder, registers the types and loads them into a registry. The tests then look up records and
 * clips there, while the sound files themselves are read from the source tree.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/Content.h"
#include "engine/content/ContentReport.h"
#include "engine/core/World.h"
#include "meta/audio/AudioClipsSettings.h"
#include "meta/audio/AudioTypeRegistration.h"
#include "tests/support/TestLog.h"

namespace meta {
namespace {

namespace fs = std::filesystem;

const fs::path Content = fs::path(OFFSHORE_SOURCE_DIR) / "content";

// `ok` stays false when the header is not accepted, and the other fields mean something only when
// it is true.
struct WavInfo {
    bool ok = false;
    uint32_t rate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;
    double seconds = 0.0;
};

/// Reads the header of a plain PCM WAV file, as the generator writes them.
WavInfo ReadWav(const fs::path& file) {
    WavInfo info;
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size test comes first, so the fixed offsets read below, the last of them ending at byte
    // 43, lie inside the buffer.
    if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF" || std::string(bytes.data() + 8, 4) != "WAVE") {
        return info;
    }
    // WAV numbers are little-endian. The cast to `uint8_t` stops a byte of 0x80 or more from being
    // sign-extended and spoiling the upper bits. A rate of 22050 is stored as 22 56 00 00 in hex
    // and comes out as 0x5622.
    auto u16 = [&](size_t at) { return static_cast<uint16_t>(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
    info.channels = u16(22);
    info.rate = u32(24);
    info.bits = u16(34);
    const uint32_t dataBytes = u32(40);
    // Length is data bytes over bytes per second. Mono 16-bit sound at 22050 Hz uses 44100 bytes a
    // second, so 88200 data bytes give 2.0 s.
    info.seconds = static_cast<double>(dataBytes) / (info.rate * info.channels * (info.bits / 8));
    // The data chunk must start right at byte 36. A file with another chunk before it is rejected,
    // because the size read at byte 40 would then belong to that chunk.
    info.ok = std::string(bytes.data() + 36, 4) == "data" && u16(20) == 1;
    return info;
}

/// The audio assets alone, in a content folder of their own: the other assets need types
/// this library does not register.
class AudioContentTest : public ::testing::Test {
protected:
    AudioContentTest() {
        // `mkdtemp` writes the final name over the X characters, so it needs a writable string.
        std::string pattern = (fs::temp_directory_path() / "audio-content-XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directories(root / "assets");
        fs::create_directories(root / "templates");
        fs::copy(Content / "assets" / "audio", root / "assets" / "audio");
        // Types are registered before loading, because the loader has to know them to build the
        // assets.
        engine::RegisterContentTypes();
        RegisterAudioTypes();
        engine::ContentReport report;
        registry.Load(root, report);
        // Each load error becomes a non-fatal failure, so one run reports them all.
        for (const auto& e : report.errors()) ADD_FAILURE() << e.ToString();
    }
    ~AudioContentTest() override { fs::remove_all(root); }

    engine::test::LogCapture log;
    // Declared before `registry`, which is a reference to a system this world owns.
    engine::World w;
    engine::AssetRegistry& registry = w.GetOrAddSystem<engine::AssetRegistry>();
    fs::path root;
};

TEST_F(AudioContentTest, EverySoundIdHasItsOwnClipOnDisk) {
    auto* settings = registry.Find<AudioClipsSettings>("AudioClipsSettings");
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->AudioClipsDatas.size(), 23u);
    std::vector<std::string> clips;
    for (int id = 0; id <= 22; ++id) {
        const auto type = static_cast<AudioClipsType>(id);
        SCOPED_TRACE(engine::EnumName(type));
        const AudioClipsData* data = settings->Find(type);
        ASSERT_NE(data, nullptr);
        // Comparing addresses shows that the record found for an id sits in the slot with that
        // index.
        EXPECT_EQ(data, &settings->AudioClipsDatas[static_cast<size_t>(id)]) << "records in id order";
        const engine::AudioClip* clip = data->audioClip.Get();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), "game/" + engine::EnumName(type));
        clips.push_back(clip->name());
    }
    // The music has no sound id, so it is added by hand and 24 files are checked below.
    clips.push_back("game/GameMusic");
    for (const std::string& name : clips) {
        SCOPED_TRACE(name);
        auto* clip = registry.Find<engine::AudioClip>(name);
        ASSERT_NE(clip, nullptr);
        const WavInfo wav = ReadWav(Content / "audio" / (name + ".wav"));
        ASSERT_TRUE(wav.ok);
        EXPECT_EQ(wav.rate, 22050u);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        // The length is stored in the asset apart from the file, so replacing a WAV means updating
        // the asset too. One millisecond of difference is allowed.
        EXPECT_NEAR(clip->length, wav.seconds, 1e-3);
        EXPECT_LE(wav.seconds, 8.0) << "small files";
    }
}

TEST_F(AudioContentTest, DrawingAndDrillingLoopUntilStoppedAndTheAlertStopsById) {
    auto* settings = registry.Find<AudioClipsSettings>("AudioClipsSettings");
    ASSERT_NE(settings, nullptr);
    struct Case {
        AudioClipsType type;
        float duration;
        bool own;
    };
    const Case cases[] = {
        {AudioClipsType::ZUT_Sucking_oil, -1.0f, false},
        {AudioClipsType::ZUT_DrillMiniGame_Drilling, -1.0f, false},
        {AudioClipsType::ZUT_DrillMiniGame_Sucking_oil, -1.0f, false},
        {AudioClipsType::ZUT_DrillMiniGame_Alert, 2.0f, true},
        {AudioClipsType::ZUT_PayMoney, 0.0f, false},
        {AudioClipsType::ZUT_Trail_VFX, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.type));
        const AudioClipsData* data = settings->Find(c.type);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->duration, c.duration);
        // A delay above zero would put a pause between repeats, where these looping sounds must
        // run on without a gap.
        EXPECT_LE(data->delayBeforLoop, 0.0f);
        EXPECT_EQ(data->playItInSeperatedSources, c.own);
    }
}

}  // namespace
}  // namespace meta
