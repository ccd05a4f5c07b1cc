// What looks like a file in a folder and is not: a named pipe with no writer (Quiet), one whose
// writer writes nothing (Idle), one whose writer never stops (Endless), and a listening socket.
// They last as long as the object; the folder is the test's.
#pragma once

#include "PipeWriter.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

class NotRegularFiles {
public:
    explicit NotRegularFiles(const std::filesystem::path& folder)
        : Quiet(folder / "quiet-fifo"), Idle(folder / "idle-fifo"),
          Endless(folder / "endless-fifo"), Socket(folder / "socket") {
        for (const std::filesystem::path* fifo : {&Quiet, &Idle, &Endless})
            made_ = made_ && mkfifo(fifo->c_str(), 0600) == 0;
        idleWriter_ = std::make_unique<PipeWriter>(Idle, "sleep 60");
        endlessWriter_ = std::make_unique<PipeWriter>(Endless, "yes");
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", Socket.c_str());
        made_ = made_ && listener_ >= 0 &&
                bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                listen(listener_, 1) == 0;
    }
    ~NotRegularFiles() {
        if (listener_ >= 0)
            close(listener_);
    }
    NotRegularFiles(const NotRegularFiles&) = delete;
    NotRegularFiles& operator=(const NotRegularFiles&) = delete;

    // Whether every one of them was made.
    bool Made() const { return made_; }

    const std::filesystem::path Quiet, Idle, Endless, Socket;

private:
    bool made_ = true;
    std::unique_ptr<PipeWriter> idleWriter_, endlessWriter_;
    int listener_ = -1;
};
