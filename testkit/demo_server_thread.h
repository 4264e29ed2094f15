#pragma once

#include "net/cipher_constants.h"
#include "testkit/demo_accounts.h"
#include "testkit/demo_server.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace shelltest {

// The demo server on a thread of the test, on free ports of 127.0.0.1, keeping every log line.
class DemoServerThread {
  public:
    DemoServerThread(const std::string& accountName, const std::string& password,
                     std::vector<std::string> characters) {
        testkit::DemoAccount account{accountName, testkit::HashPassword(password), std::move(characters)};
        testkit::DemoServer::Options options;
        options.loginPort = 0;
        options.gamePort = 0;
        options.constants = TheCipherConstants();
        options.log = [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            log_.push_back(line);
        };
        characters_ = account.characters;
        options.accountChanged = [this](const testkit::DemoAccount& changed) {
            std::lock_guard lock(mutex_);
            characters_ = changed.characters;
        };
        server_ = std::make_unique<testkit::DemoServer>(std::vector<testkit::DemoAccount>{account}, options);
        opened_ = server_->Open();
        thread_ = std::thread([this] { server_->Run(stop_); });
    }
    ~DemoServerThread() {
        stop_ = true;
        thread_.join();
    }

    bool Opened() const { return opened_; }
    uint16_t LoginPort() const { return server_->LoginPort(); }
    std::vector<std::string> Log() const {
        std::lock_guard lock(mutex_);
        return log_;
    }

    // The account's characters as the server keeps them.
    std::vector<std::string> Characters() const {
        std::lock_guard lock(mutex_);
        return characters_;
    }

  private:
    std::unique_ptr<testkit::DemoServer> server_;
    bool opened_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> log_;
    std::vector<std::string> characters_;
};

} // namespace shelltest
