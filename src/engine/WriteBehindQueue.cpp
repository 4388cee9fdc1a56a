/*
 * Gathers lines in memory and hands them to the writer in large pieces. The inline put serves a
 * lane with room; putInNewLane takes a letter without a lane, a full lane and a line too long for
 * a buffer. writeAll empties the lanes and detaches them from their letters, but keeps the buffers
 * in the pool for the next round.
 */
#include "engine/WriteBehindQueue.h"

#include "text/Cp1251.h"

#include <string>

namespace verbilon {

namespace {

// A lane's lines are written once they would pass the bound, or once the oldest queued line has
// waited MaxWait.
constexpr auto MaxWait = std::chrono::milliseconds(100);

} // namespace

WriteBehindQueue::WriteBehindQueue(Writer& writer) : m_writer(writer) {
    // m_lanes points into the pool, so room for the largest possible number of lanes is reserved
    // before any is added.
    m_pool.reserve(m_lanes.size());
    for (std::size_t byte = 0; byte < m_capital.size(); ++byte) {
        m_capital[byte] = static_cast<unsigned char>(text::toUpper(static_cast<char>(byte)));
    }
}

void WriteBehindQueue::putInNewLane(char letter, std::string_view text) {
    Lane*& lane = m_lanes[static_cast<unsigned char>(letter)];
    if (lane == nullptr) {
        if (m_used == 0) {
            m_oldest = Clock::now();
        }
        if (m_used == m_pool.size()) {
            m_pool.emplace_back().buffer = AlignedBuffer(Bound);
        }
        Lane& fresh = m_pool[m_used++];
        const unsigned char capital = m_capital[static_cast<unsigned char>(letter)];
        for (std::size_t byte = 0; byte < m_lanes.size(); ++byte) {
            if (m_capital[byte] == capital) {
                m_lanes[byte] = &fresh;
            }
        }
    } else {
        write(*lane);
    }
    lane->letter = letter;
    if (text.size() + 2 <= Bound) {
        lane->put(text);
        return;
    }
    // Too long for a buffer: the lane is empty by now, so writing directly keeps the order of
    // lines.
    std::string line(text);
    line.append("\r\n", 2);
    m_writer.writeQueued(letter, line);
}

bool WriteBehindQueue::due(Clock::time_point now) const {
    return m_used > 0 && now - m_oldest >= MaxWait;
}

void WriteBehindQueue::writeAll() {
    for (std::size_t i = 0; i < m_used; ++i) {
        write(m_pool[i]);
    }
    m_lanes.fill(nullptr);
    m_used = 0;
}

void WriteBehindQueue::write(Lane& lane) {
    if (lane.used > 0) {
        m_writer.writeQueued(lane.letter, std::string_view(lane.buffer.data(), lane.used));
        lane.used = 0;
    }
}

} // namespace verbilon
