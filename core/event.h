#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Something that happened, told to everyone who asked to hear of it, in the order they asked. A
// subscriber may subscribe or unsubscribe anyone, itself included, while it is being told: one that
// joins hears the next emission, one that leaves hears no more of this one.
//
// Each event is a type of its own derived from this one, reached through HookTable<Type>()
// (core/hook_tables.h), so that the process-state reset drops its subscribers with the other hooks.
template <class... Args> class Event {
  public:
    using Handler = std::function<void(Args...)>;
    // What Unsubscribe takes back; never 0.
    using Subscription = uint32_t;

    Subscription Subscribe(Handler handler) {
        subscribers_.push_back(
            std::make_unique<Subscriber>(Subscriber{++lastSubscription_, std::move(handler)}));
        return lastSubscription_;
    }

    void Unsubscribe(Subscription subscription) {
        for (const std::unique_ptr<Subscriber>& subscriber : subscribers_) {
            if (subscriber->subscription == subscription) {
                subscriber->listening = false;
            }
        }
        DropLeavers();
    }

    void Emit(Args... args) {
        ++emitting_;
        // Subscribers live apart from the list, so one that joins while another is told moves none.
        const size_t told = subscribers_.size();
        for (size_t index = 0; index < told; ++index) {
            Subscriber& subscriber = *subscribers_[index];
            if (subscriber.listening) {
                subscriber.handler(args...);
            }
        }
        --emitting_;
        DropLeavers();
    }

  private:
    struct Subscriber {
        Subscription subscription;
        Handler handler;
        bool listening = true;
    };

    // A subscriber that left is kept until no emission is under way: it may be the one being told.
    void DropLeavers() {
        if (emitting_ == 0) {
            std::erase_if(subscribers_, [](const std::unique_ptr<Subscriber>& subscriber) {
                return !subscriber->listening;
            });
        }
    }

    std::vector<std::unique_ptr<Subscriber>> subscribers_;
    Subscription lastSubscription_ = 0;
    int32_t emitting_ = 0;
};
