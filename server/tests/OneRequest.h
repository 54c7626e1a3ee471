#pragma once
// A server in the test's own process, serving a single request: for the tests of a Redis set-up
// that either lets requests through or does not.

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <thread>

#include "ScoreServer.h"

// Binds `server`, serves it for one request of `query` and stops it: that request's status, 0
// when no answer came.
inline int StatusOfOneRequest(ScoreServer& server, const std::string& query) {
    std::string error;
    if (!server.Bind(error)) {
        ADD_FAILURE() << error;
        return 0;
    }
    std::thread serving([&server] { server.Serve(); });
    httplib::Client client("127.0.0.1", server.port());
    httplib::Result result = client.Get(std::string(ScoreServer::kPath) + "?" + query);
    server.Stop();
    serving.join();
    return result ? result->status : 0;
}
