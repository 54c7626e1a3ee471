/*
 * Speaks raw TCP to a loopback port, so that a test decides each byte sent and sees when the
 * server closes. Receive is the one place that reads and that notices the close, which it keeps in
 * closed_; ClosedByServer relies on it.
 */
#include "RawConnection.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

RawConnection::RawConnection(int port, int receiveBuffer) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
}

RawConnection::~RawConnection() { close(fd_); }

bool RawConnection::Send(const std::string& bytes) {
    // MSG_NOSIGNAL turns a write to a connection the peer has closed into a false result instead
    // of a SIGPIPE that would end the test process.
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

std::string RawConnection::Receive(std::chrono::milliseconds wait) {
    std::string received;
    char chunk[4096];
    while (!closed_) {
        pollfd ready{fd_, POLLIN, 0};
        // The wait starts afresh after each chunk, so a call can last longer than `wait` while
        // bytes keep coming.
        if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) break;
        const ssize_t length = recv(fd_, chunk, sizeof chunk, 0);
        // Zero is an orderly close and a negative length an error such as a reset; both count as
        // closed.
        if (length <= 0) {
            closed_ = true;
            break;
        }
        received.append(chunk, static_cast<std::size_t>(length));
    }
    return received;
}

bool RawConnection::ClosedByServer(std::chrono::milliseconds wait) {
    // Whatever arrives here is dropped, so a test that wants the answer calls Receive first.
    Receive(wait);
    return closed_;
}

std::vector<int> Statuses(const std::string& received) {
    std::vector<int> statuses;
    const std::string prefix = "HTTP/1.1 ";
    for (std::size_t at = received.find(prefix); at != std::string::npos; at = received.find(prefix, at + 1))
        statuses.push_back(std::stoi(received.substr(at + prefix.size(), 3)));
    return statuses;
}
