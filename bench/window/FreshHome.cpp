#include "FreshHome.h"

#include <filesystem>
#include <stdlib.h>
#include <sys/stat.h>
#include <system_error>

namespace karvel::bench {

FreshHome::FreshHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "karvel-window-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    path_ = pattern;
    std::error_code ignored;
    for (const char* folder : {".config", ".cache", ".local/share", "run"})
        std::filesystem::create_directories(path_ + "/" + folder, ignored);
    chmod((path_ + "/run").c_str(), 0700);
}

FreshHome::~FreshHome() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ChildProcess::Environment FreshHome::Environment(ChildProcess::Environment base, const std::string& display) const {
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER",
                             "DBUS_SESSION_BUS_ADDRESS", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "QT_SCALE_FACTOR",
                             "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"})
        base.erase(name);
    base["HOME"] = path_;
    base["XDG_CONFIG_HOME"] = path_ + "/.config";
    base["XDG_CACHE_HOME"] = path_ + "/.cache";
    base["XDG_DATA_HOME"] = path_ + "/.local/share";
    base["XDG_RUNTIME_DIR"] = path_ + "/run";
    base["DISPLAY"] = display;
    return base;
}

}  // namespace karvel::bench
