/*
 * Saves a start stamp and an end stamp in one run, then reads them in a second run under a
 * comma-decimal locale and a German environment. The preference rows are the only state passed
 * between the runs. The language changes after the first run has closed and before the second
 * opens, as it would between two launches of an app.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <optional>
#include <sstream>
#include <string>

#include "ocean/clock/TimerClock.h"
#include "tests/ocean/clock/ClockTestSupport.h"
#include "tests/ocean/save/TestRun.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

// A device language that writes 1.234,5 and would print dates its own way.
class CommaDecimal final : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits, so 1234.5 prints as 1.234,5.
    std::string do_grouping() const override { return "\3"; }
};

/// The next run starts under another language: the process environment and the global
/// C++ locale change as a device's language setting would. Both are restored afterwards.
class AnotherLanguage {
public:
    AnotherLanguage() : previous(std::locale()) {
        // The value is copied into a string at once, because the setenv calls below may invalidate
        // the pointer from getenv.
        if (const char* all = std::getenv("LC_ALL")) previousAll = all;
        if (const char* lang = std::getenv("LANG")) previousLang = lang;
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        setenv("LANG", "de_DE.UTF-8", 1);
        // The locale owns the facet and deletes it with its last copy.
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    }
    ~AnotherLanguage() {
        std::locale::global(previous);
        Restore("LC_ALL", previousAll);
        Restore("LANG", previousLang);
    }

private:
    static void Restore(const char* name, const std::optional<std::string>& value) {
        // A variable that was unset is removed again, not left as an empty string.
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::locale previous;
    std::optional<std::string> previousAll, previousLang;
};

TEST(StampLocale, AStampSavedUnderOneLanguageReadsBackUnderAnother) {
    engine::PrefMap rows;
    {
        test::TestRun first;
        // 1234.5 s is 20 min 34.5 s, and the stamp drops the half second.
        first.world.fakeClock()->SetUtc(test::At(1234.5));
        TimerClock platform("platform", 86400.0f);
        TimerClock sonar;
        // 90061 s is 1 day, 1 h, 1 min and 1 s. Added to 1234.5 s it ends at 01:21:35 the next
        // day.
        sonar.StartTimer(90061.0f);
        sonar.SaveCurrentTime("sonar");
        EXPECT_EQ(first.prefs.GetString("platform"), "2026-01-01T00:20:34Z");
        EXPECT_EQ(first.prefs.GetString("sonar"), "2026-01-02T01:21:35Z");
        rows = first.Rows();
    }

    AnotherLanguage language;
    // A stream takes the global locale when it is built, so this proves the change took effect
    // before the stamps are read.
    std::ostringstream probe;
    probe << 1234.5;
    ASSERT_EQ(probe.str(), "1.234,5");
    engine::test::LogCapture log;
    test::TestRun second(rows);
    // 4834 is 3600 s after the stamp's whole second 1234, which leaves 82800 of 86400 s.
    second.world.fakeClock()->SetUtc(test::At(4834));
    TimerClock platform("platform", 86400.0f);
    EXPECT_EQ(platform.GetTimeElapsed(), 3600.0f);
    EXPECT_TRUE(platform.IsTimeActive());
    EXPECT_EQ(platform.currentTime, 82800.0f);
    TimerClock sonar("sonar");
    EXPECT_TRUE(sonar.NotFinishedYet("sonar"));
    // The end stamp stands at 91295 s, and 91295 - 4834 = 86461.
    EXPECT_EQ(sonar.currentTime, 86461.0f);
    EXPECT_TRUE(log.warnings().empty());

    // What this run writes is the same form, and the shown time has no local separators.
    platform.SaveTimeNow();
    EXPECT_EQ(second.prefs.GetString("platform"), "2026-01-01T01:20:34Z");
    second.world.SetTimeScale(0.0f);
    std::string shown;
    auto& hook = second.world.CreateGameObject("Clock").AddComponent<test::FrameHook>();
    hook.each = [&] { shown = platform.Update(true, true); };
    platform.StartTimer(90061.0f);
    second.world.Step(0.25);
    // The hook refers to locals that are destroyed before the world is.
    hook.each = nullptr;
    EXPECT_EQ(shown, "01:01:01:01");
}

}  // namespace
}  // namespace ocean
