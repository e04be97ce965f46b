#pragma once

#include <string>
#include <string_view>

namespace karvel {

// One TCP connection to the server driven byte by byte, as a hostile or careless client would: from
// a loopback address of its choice, at its own pace, never closing first. For the tests and the
// load bench. Every wait is bounded by the timeout given; 0 only looks at what is there.
class TRawHttpConnection {
public:
    TRawHttpConnection(int port, const std::string& from, const std::string& host = "127.0.0.1");
    ~TRawHttpConnection();
    TRawHttpConnection(const TRawHttpConnection&) = delete;
    TRawHttpConnection& operator=(const TRawHttpConnection&) = delete;

    bool Connected() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }
    // False once the server has closed its end (or never accepted).
    bool Send(std::string_view bytes);
    // Sends header lines of lineBytes each until total bytes went out or the server stopped taking
    // them; returns how many went out.
    std::size_t SendHeaderLines(std::size_t total, std::size_t lineBytes, int timeoutMs);
    // Reads what comes until the server closes or timeoutMs pass; true when it closed.
    bool ClosedWithin(int timeoutMs);
    // Reads until one whole answer (its headers and Content-Length body) is in; its status, or 0.
    int ReadAnswer(int timeoutMs);
    // Everything read so far; ReadAnswer moves a whole answer out of it into LastAnswer.
    const std::string& Received() const { return received_; }
    const std::string& LastAnswer() const { return answer_; }

private:
    // One read of what is there within timeoutMs: false when the server closed.
    bool ReadSome(int timeoutMs, bool& closed);

    int fd_ = -1;
    bool closed_ = false;      // the server closed: nothing more to read
    bool sendClosed_ = false;  // the server takes no more bytes; what it said can still be read
    std::string error_;
    std::string received_;
    std::string answer_;
};

}  // namespace karvel
