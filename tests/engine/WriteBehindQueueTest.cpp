#include "engine/WriteBehindQueue.h"

#include "support/TestText.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace verbilon;
using verbilon::test::cp;

namespace {

using Pieces = std::vector<std::pair<char, std::string>>;

struct Recorder : WriteBehindQueue::Writer {
    Pieces pieces;
    void writeQueued(char letter, std::string_view bytes) override {
        pieces.emplace_back(letter, bytes);
    }
};

class WriteBehindQueueTest : public ::testing::Test {
protected:
    static constexpr std::size_t Bound = std::size_t{128} << 10;
    const WriteBehindQueue::Clock::time_point later =
        WriteBehindQueue::Clock::now() + std::chrono::hours(1);
    Recorder writer;
    WriteBehindQueue queue{writer};
    const char K = cp("К")[0];
    const char k = cp("к")[0];
};

// A letter's two forms share one piece, named by the letter that queued its first line; every
// length of a line is copied whole.
TEST_F(WriteBehindQueueTest, WritesNothingUntilAskedThenOnePieceAFile) {
    std::string lines;
    for (std::size_t length = 1; length <= 40; ++length) {
        const std::string line = std::string(1, length % 2 ? k : K) + std::string(length - 1, 'a');
        queue.put(line[0], line);
        lines += line + "\r\n";
    }
    queue.put('x', "");
    EXPECT_TRUE(writer.pieces.empty());
    EXPECT_TRUE(queue.due(later));
    queue.writeAll();
    EXPECT_EQ(writer.pieces, (Pieces{{k, lines}, {'x', "\r\n"}}));
    EXPECT_FALSE(queue.due(later));
}

// A full file's lines go before the line that would pass the bound; a line that passes it alone
// goes alone.
TEST_F(WriteBehindQueueTest, WritesAFilesLinesOnceTheyWouldPassTheBound) {
    const std::string line(1022, 'k');
    for (std::size_t i = 0; i < Bound / 1024; ++i) {
        queue.put('k', line);
    }
    EXPECT_TRUE(writer.pieces.empty());
    queue.put('K', "Kit");
    ASSERT_EQ(writer.pieces.size(), 1u);
    EXPECT_EQ(writer.pieces[0].second.size(), Bound);
    const std::string huge(Bound, 'K');
    queue.put('K', huge);
    EXPECT_EQ(writer.pieces, (Pieces{writer.pieces[0], {'K', "Kit\r\n"}, {'K', huge + "\r\n"}}));
    queue.writeAll();
    EXPECT_EQ(writer.pieces.size(), 3u);
}

} // namespace
