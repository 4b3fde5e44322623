// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zorvat {

// Whether a send may wait for the companion. A send waits for its answer only while the
// companion answers: from its first answer on, until a send runs out of time. Before that and
// after it, sends are posted without waiting, in order behind the earlier ones, and the first
// answer to one of them makes sends wait again. A companion that answers none keeps at most
// kMaxPosted of them unanswered; sends beyond that are dropped.
class AnswerWatch {
public:
    static constexpr int kMaxPosted = 64;
    enum class Way { Wait, Post, Drop };

    Way next() const {
        if (answering_)
            return Way::Wait;
        return posted_ < kMaxPosted ? Way::Post : Way::Drop;
    }
    bool answering() const { return answering_; }

    // A waited send came back: answered, or out of time.
    void waited(bool answered) { answering_ = answered; }
    void posted() { ++posted_; }
    // A posted send came back: answered, or given up.
    void postEnded(bool answered) {
        if (posted_ > 0)
            --posted_;
        if (answered)
            answering_ = true;
    }
    // Another companion took the place: nothing is known of it yet.
    void forget() { *this = AnswerWatch(); }

private:
    bool answering_ = false;
    int posted_ = 0;
};

} // namespace zorvat
