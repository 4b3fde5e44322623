// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace zorvat {

// The listeners of a source, each heard for as long as its subscription lives. Free of Qt so
// that the Windows transports can use it.
template <class Listener> class Listeners {
public:
    // Unsubscribes when destroyed, whichever of the two goes first.
    class [[nodiscard]] Subscription {
    public:
        Subscription() = default;
        Subscription(std::weak_ptr<std::vector<Listener*>> list, Listener* l)
            : list_(std::move(list)), listener_(l) {}
        Subscription(Subscription&& o) noexcept
            : list_(std::move(o.list_)), listener_(std::exchange(o.listener_, nullptr)) {}
        Subscription& operator=(Subscription&& o) noexcept {
            if (this != &o) {
                end();
                list_ = std::move(o.list_);
                listener_ = std::exchange(o.listener_, nullptr);
            }
            return *this;
        }
        ~Subscription() { end(); }

    private:
        void end() {
            if (const auto list = list_.lock())
                std::erase(*list, listener_);
            listener_ = nullptr;
        }
        std::weak_ptr<std::vector<Listener*>> list_;
        Listener* listener_ = nullptr;
    };

    Subscription subscribe(Listener& l) {
        list_->push_back(&l);
        return {list_, &l};
    }

    // Every listener subscribed when the call begins, in the order they subscribed.
    template <class F> void notify(F f) const {
        const std::vector<Listener*> now = *list_;
        for (Listener* l : now)
            f(*l);
    }

private:
    std::shared_ptr<std::vector<Listener*>> list_ = std::make_shared<std::vector<Listener*>>();
};

} // namespace zorvat
