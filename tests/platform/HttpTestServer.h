#pragma once
// A loopback HTTP(S) server process (tests/servers/score_server.py) for tests of the HTTP client
// and the score submission. Started on a free port of 127.0.0.1, killed when this goes away.

#include <string>
#include <sys/types.h>
#include <vector>

class HttpTestServer {
public:
    struct Options {
        std::string mode = "answer";      // answer, hang, slow or redirect
        int status = 200;
        std::vector<std::string> bodies;  // one per request; the last repeats
        int bodySize = -1;                // >= 0: a body of that many bytes instead
        // Non-empty: serve HTTPS with a fresh self-signed certificate for this subject
        // alternative name, e.g. "IP:127.0.0.1".
        std::string tlsName;

        static Options Answering(std::vector<std::string> bodies, int status = 200);
        static Options InMode(std::string mode);
        static Options WithBodySize(int bytes);
    };

    explicit HttpTestServer(Options options);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // Whether the server is up; when not, error() tells why.
    bool started() const { return port_ > 0; }
    const std::string& error() const { return error_; }
    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT".
    std::string baseUrl() const;
    // The certificate of an HTTPS server, to be trusted as a CA bundle.
    std::string certificatePath() const { return dir_ + "/cert.pem"; }
    // Path and query of every request received so far, in order.
    std::vector<std::string> requests() const;

private:
    bool MakeCertificate(const std::string& subjectAltName);
    bool Launch(const std::vector<std::string>& args);

    Options options_;
    std::string dir_;
    std::string error_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// A loopback port that nobody listens on (it was free a moment ago).
int UnusedLoopbackPort();
