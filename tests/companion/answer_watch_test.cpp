// SPDX-License-Identifier: GPL-3.0-or-later
#include "answer_watch.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zorvat;

namespace {

using Way = AnswerWatch::Way;

// A companion's life told as steps: what it did, and how the next send goes afterwards.
struct Step {
    const char* what;
    // act is a plain function pointer, so the one-line free functions below serve as steps.
    void (*act)(AnswerWatch&);
    Way next;
};

// name becomes the test's name through the generator passed to INSTANTIATE_TEST_SUITE_P; steps run
// in order on one AnswerWatch.
struct Story {
    const char* name;
    std::vector<Step> steps;
};

class AnswerWatchStories : public ::testing::TestWithParam<Story> {};

// After each step both next() and answering() are checked, and answering() must be true exactly
// when next() is Wait.
TEST_P(AnswerWatchStories, NextSendGoesTheWayTheCompanionEarned) {
    AnswerWatch watch;
    EXPECT_EQ(watch.next(), Way::Post) << "nothing is known before the first answer";
    for (const Step& step : GetParam().steps) {
        step.act(watch);
        EXPECT_EQ(watch.next(), step.next) << step.what;
        EXPECT_EQ(watch.answering(), step.next == Way::Wait) << step.what;
    }
}

// Adapters that fit Step::act, one per AnswerWatch call: postEnded(true) is an answered post,
// postEnded(false) a post given up, and waited(true) or waited(false) a wait answered or timed
// out.
void post(AnswerWatch& w) {
    w.posted();
}
void postAnswered(AnswerWatch& w) {
    w.postEnded(true);
}
void postGivenUp(AnswerWatch& w) {
    w.postEnded(false);
}
void waitAnswered(AnswerWatch& w) {
    w.waited(true);
}
void waitTimedOut(AnswerWatch& w) {
    w.waited(false);
}
void forget(AnswerWatch& w) {
    w.forget();
}

// In these stories only an answered post turns sends to Wait. A timed-out wait turns them back to
// Post, a post given up never brings Wait back, and after forget() a post that ends without an
// answer leaves sends on Post.
INSTANTIATE_TEST_SUITE_P(Cases, AnswerWatchStories,
                         ::testing::Values(Story{"FirstAnswerMakesSendsWait",
                                                 {{"posted", post, Way::Post},
                                                  {"answered", postAnswered, Way::Wait}}},
                                           Story{"ATimeOutStopsTheWaitingUntilAPostedOneIsAnswered",
                                                 {{"posted", post, Way::Post},
                                                  {"answered", postAnswered, Way::Wait},
                                                  {"waited and answered", waitAnswered, Way::Wait},
                                                  {"waited in vain", waitTimedOut, Way::Post},
                                                  {"posted", post, Way::Post},
                                                  {"given up", postGivenUp, Way::Post},
                                                  {"posted again", post, Way::Post},
                                                  {"answered at last", postAnswered, Way::Wait}}},
                                           Story{"ALateAnswerToAnEarlierPostCounts",
                                                 {{"posted", post, Way::Post},
                                                  {"posted", post, Way::Post},
                                                  {"first given up", postGivenUp, Way::Post},
                                                  {"second answered", postAnswered, Way::Wait}}},
                                           Story{"ANewCompanionStartsUnknown",
                                                 {{"posted", post, Way::Post},
                                                  {"answered", postAnswered, Way::Wait},
                                                  {"replaced", forget, Way::Post},
                                                  {"an answer from the old one after a forget",
                                                   postGivenUp, Way::Post}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With kMaxPosted posts out and none ended, next() turns to Drop. Each post that ends frees one
// place, and an answered post switches sends to Wait however many are still out.
TEST(AnswerWatch, ACompanionThatNeverAnswersKeepsABoundedNumberPosted) {
    AnswerWatch watch;
    for (int i = 0; i < AnswerWatch::kMaxPosted; ++i) {
        ASSERT_EQ(watch.next(), Way::Post) << i;
        watch.posted();
    }
    EXPECT_EQ(watch.next(), Way::Drop);
    watch.postEnded(false);
    EXPECT_EQ(watch.next(), Way::Post) << "one given up makes room for one more";
    watch.posted();
    EXPECT_EQ(watch.next(), Way::Drop);
    watch.postEnded(true);
    EXPECT_EQ(watch.next(), Way::Wait) << "an answer makes sends wait, however many are out";
}

} // namespace
