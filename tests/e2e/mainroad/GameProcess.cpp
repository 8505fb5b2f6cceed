/*
 * Launches a program with its output sent to a log, turns the way it ended into one integer, and
 * reads back the log and the SQLite save it left. The pid ties the process methods together: Start
 * sets it, Wait clears it, and a value above zero means a child still has to be reaped. Kill sends
 * the signal without waiting, so a Wait has to follow it. The read functions need no process
 * object and give an empty result for a missing file.
 */
#include "tests/e2e/mainroad/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

GameProcess::~GameProcess() {
    if (pid > 0) {
        // Killing first keeps the wait from lasting as long as the program would have run.
        Kill();
        Wait();
    }
}

bool GameProcess::Start(const std::vector<std::string>& args, const fs::path& logFile) {
    if (args.empty() || pid > 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Has to come after the log is opened as stdout, so that both streams share that one open
    // file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    // The pointers borrow from args, which outlives the spawn call.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    int rc = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    pid = child;
    return true;
}

int GameProcess::Wait() {
    if (pid <= 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            pid = -1;
            return -1;
        }
    }
    // Once the child is reaped the system may reuse its number, so a later Kill must not see it.
    pid = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Death by SIGKILL, signal 9, gives -9, which cannot be mistaken for an exit code.
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return -1;
}

void GameProcess::Kill() {
    if (pid > 0) kill(pid, SIGKILL);
}

int GameProcess::Run(const std::vector<std::string>& args, const fs::path& logFile) {
    GameProcess game;
    if (!game.Start(args, logFile)) return -1;
    return game.Wait();
}

std::vector<std::string> GameProcess::HeadlessArgs(const fs::path& dataDir) {
    return {OFFSHORE_GAME_BINARY, "--headless",    "--content", std::string(OFFSHORE_SOURCE_DIR) + "/content",
            "--data-dir",         dataDir.string()};
}

std::string ReadLog(const fs::path& logFile) {
    std::ifstream in(logFile);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<std::string, SavedValue> ReadSave(const fs::path& dataDir) {
    std::map<std::string, SavedValue> rows;
    fs::path file = dataDir / "save.db";
    std::error_code ec;
    if (!fs::exists(file, ec)) return rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return rows;
    }
    // The writer holds the database only for the length of a flush.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &select, nullptr) == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            SavedValue value;
            auto text = [&](int column) {
                // Null for an SQL NULL; otherwise the text is valid only until the next step,
                // hence the copy.
                const unsigned char* t = sqlite3_column_text(select, column);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            std::string key = text(0);
            value.type = text(1);
            if (value.type == "string") {
                value.text = text(2);
            } else {
                value.number = sqlite3_column_double(select, 2);
            }
            rows[key] = value;
        }
    }
    // The statement goes first, because sqlite3_close refuses while one is open.
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

std::optional<double> SavedNumber(const std::map<std::string, SavedValue>& save, const std::string& key) {
    auto it = save.find(key);
    if (it == save.end() || it->second.type == "string") return std::nullopt;
    return it->second.number;
}

fs::path FreshFolder(const std::string& name) {
    // The process id keeps test processes that run side by side out of each other's folders.
    fs::path folder = fs::temp_directory_path() / ("offshore-e2e-" + name + "-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    return folder;
}

}  // namespace e2e
