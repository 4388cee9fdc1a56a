#include "files/HugePageArena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace verbilon;

namespace {

struct Piece {
    char* at;
    std::size_t size;
};

// Each piece is filled with its own byte; a piece that shares memory with another, or memory given
// back too soon, shows as a wrong byte.
class HugePageArenaTest : public ::testing::Test {
protected:
    Piece take(std::size_t size) {
        auto* at = static_cast<char*>(arena.allocate(size, 16));
        std::memset(at, static_cast<int>(pieces.size() + 1), size);
        pieces.push_back({at, size});
        return pieces.back();
    }
    void expectWhole() const {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Piece& piece = pieces[i];
            if (piece.at == nullptr) {
                continue;
            }
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece.at) % 64, 0u);
            EXPECT_TRUE(std::all_of(piece.at, piece.at + piece.size,
                                    [i](char c) { return c == static_cast<char>(i + 1); }))
                << "piece " << i;
        }
    }
    void giveBack(std::size_t i) {
        arena.deallocate(pieces[i].at, pieces[i].size, 16);
        pieces[i].at = nullptr;
    }

    HugePageArena arena;
    std::vector<Piece> pieces;
};

TEST_F(HugePageArenaTest, PiecesOfEverySizeStayApartWhileOthersComeAndGo) {
    constexpr std::size_t block = HugePageArena::BlockSize;
    for (const std::size_t size : {std::size_t{1}, std::size_t{16}, block / 3, block / 2,
                                   block / 2 + 1, block, block + 1, std::size_t{100}, block / 3}) {
        take(size);
    }
    expectWhole();
    // Given back in an order that empties a block while later ones still hold pieces.
    for (const std::size_t i : {0u, 2u, 4u, 1u}) {
        giveBack(i);
        take(block / 4);
        expectWhole();
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].at != nullptr) {
            giveBack(i);
        }
    }
    take(block / 2);
    expectWhole();
}

} // namespace
