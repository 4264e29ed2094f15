#pragma once

#include "net/cipher_constants.h"
#include "testkit/demo_accounts.h"
#include "testkit/demo_server.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testkit {

// The demo server on a thread of the test, on free ports of 127.0.0.1, keeping every log line.
class DemoServerThread {
  public:
    DemoServerThread(const std::string& accountName, const std::string& password,
                     std::vector<std::string> characters) {
        DemoAccount account{accountName, HashPassword(password), std::move(characters), {}};
        DemoServer::Options options;
        options.loginPort = 0;
        options.messengerPort = 0;
        options.gamePort = 0;
        options.constants = TheCipherConstants();
        options.log = [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            log_.push_back(line);
        };
        characters_ = account.characters;
        options.accountChanged = [this](const DemoAccount& changed) {
            std::lock_guard lock(mutex_);
            if (!keepsAccounts_) {
                return false;
            }
            characters_ = changed.characters;
            return true;
        };
        server_ = std::make_unique<DemoServer>(std::vector<DemoAccount>{account}, options);
        opened_ = server_->Open();
        thread_ = std::thread([this] { server_->Run(stop_); });
    }
    ~DemoServerThread() {
        stop_ = true;
        thread_.join();
    }

    bool Opened() const { return opened_; }
    uint16_t LoginPort() const { return server_->LoginPort(); }
    uint16_t MessengerPort() const { return server_->MessengerPort(); }
    std::vector<std::string> Log() const {
        std::lock_guard lock(mutex_);
        return log_;
    }

    bool Logged(const std::string& text) const {
        std::lock_guard lock(mutex_);
        return std::any_of(log_.begin(), log_.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // How many messages of the id (as the log writes it, "0x07") the server received.
    size_t Received(const std::string& id) const {
        std::lock_guard lock(mutex_);
        size_t count = 0;
        for (const std::string& line : log_) {
            count += line.find("received " + id) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // The whole log, a line each, for a failure's message.
    std::string LogText() const {
        std::lock_guard lock(mutex_);
        std::string all;
        for (const std::string& line : log_) {
            all += line + "\n";
        }
        return all;
    }

    // From now on the account cannot be kept, as when its file cannot be written.
    void FailToKeepAccounts() { keepsAccounts_ = false; }

    // The account's characters as the server keeps them.
    std::vector<std::string> Characters() const {
        std::lock_guard lock(mutex_);
        return characters_;
    }

  private:
    std::unique_ptr<DemoServer> server_;
    bool opened_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> keepsAccounts_{true};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> log_;
    std::vector<std::string> characters_;
};

} // namespace testkit
