#pragma once
// A plain TCP connection to a loopback port that sends exactly the bytes a test gives it: how a
// request that no HTTP client would write reaches the server.

#include <chrono>
#include <string>
#include <vector>

class RawConnection {
public:
    // `receiveBuffer`, when given, is the socket's receive buffer in bytes, set before connecting:
    // a small one is a client slow to take what the server sends.
    explicit RawConnection(int port, int receiveBuffer = 0);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Send(const std::string& bytes);
    // Everything received until the server closes the connection or `wait` passes without a byte.
    std::string Receive(std::chrono::milliseconds wait);
    // True once the server has closed its side (nothing more to read), within `wait`.
    bool ClosedByServer(std::chrono::milliseconds wait);

private:
    int fd_ = -1;
    bool closed_ = false;
};

// The status codes of the answers in `received`, in order.
std::vector<int> Statuses(const std::string& received);
