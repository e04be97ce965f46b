#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace karvel::test {

inline const std::string kProgram = std::string(KARVEL_BUILD_DIR) + "/bin/karvel-matchmaker";

// The built karvel-matchmaker as a child of the test, its stdout and stderr read through a pipe.
class TMatchmakerChild {
public:
    explicit TMatchmakerChild(const std::vector<std::string>& arguments) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(pipeFds[1], 1);
            dup2(pipeFds[1], 2);
            close(pipeFds[0]);
            close(pipeFds[1]);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(kProgram.c_str()));
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(kProgram.c_str(), argv.data());
            _exit(127);
        }
        close(pipeFds[1]);
        output_ = fdopen(pipeFds[0], "r");
    }
    ~TMatchmakerChild() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_) fclose(output_);
    }

    // The next line it prints; empty at its end.
    std::string ReadLine() {
        char buffer[1024];
        return fgets(buffer, sizeof(buffer), output_) ? std::string(buffer) : std::string();
    }
    std::string ReadAll() {
        std::string all, line;
        while (!(line = ReadLine()).empty()) all += line;
        return all;
    }
    // Its exit status; -1 when it had to be killed after a few seconds.
    int Wait() {
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    void Signal(int number) { kill(pid_, number); }
    pid_t Pid() const { return pid_; }
    // The port of its "listening on" line; -1 when it printed something else first.
    int ListeningPort() {
        std::string line = ReadLine();
        return line.find("listening on") == std::string::npos ? -1 : PortOf(line);
    }
    static int PortOf(const std::string& listeningLine) {
        std::size_t colon = listeningLine.rfind(':');
        return colon == std::string::npos ? -1 : std::atoi(listeningLine.c_str() + colon + 1);
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    FILE* output_ = nullptr;
};

}  // namespace karvel::test
