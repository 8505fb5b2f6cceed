#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

/// The game executable under test, started as a separate process the way a player or CI
/// starts it, with its output kept in a log file for the failure message.
class GameProcess {
public:
    GameProcess() = default;
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    /// A process still running is killed and reaped.
    ~GameProcess();

    /// False when the program cannot be started.
    bool Start(const std::vector<std::string>& args, const std::filesystem::path& logFile);
    /// Waits for the end; the exit code, or -signal number when a signal ended it.
    int Wait();
    /// SIGKILL: no quit hooks, no last flush.
    void Kill();
    bool running() const { return pid > 0; }

    /// Runs to the end and returns the exit code.
    static int Run(const std::vector<std::string>& args, const std::filesystem::path& logFile);
    /// The program, the repository's content and the arguments every run shares.
    static std::vector<std::string> HeadlessArgs(const std::filesystem::path& dataDir);

private:
    pid_t pid = -1;
};

/// The text of a log file, for failure messages.
std::string ReadLog(const std::filesystem::path& logFile);

/// One row of the save's preferences table.
struct SavedValue {
    std::string type;
    double number = 0.0;
    std::string text;
};

/// Every row of the prefs table of DIR/save.db, read through SQLite alone (read-only, so it
/// also works while the game runs and holds its lock). Empty when there is no save yet.
std::map<std::string, SavedValue> ReadSave(const std::filesystem::path& dataDir);

/// A number saved under `key`, if any.
std::optional<double> SavedNumber(const std::map<std::string, SavedValue>& save, const std::string& key);

/// A new, empty folder under the system's temporary folder, named for the test.
std::filesystem::path FreshFolder(const std::string& name);

}  // namespace e2e
