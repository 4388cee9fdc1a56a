#pragma once

#include <functional>
#include <vector>

namespace verbilon {

// Actions that elements register while they are created; they run once, in registration order.
class StartActions {
public:
    void add(std::function<void()> action) { m_actions.push_back(std::move(action)); }

    void runOnce() {
        auto actions = std::move(m_actions);
        m_actions.clear();
        for (auto& action : actions) {
            action();
        }
    }

private:
    std::vector<std::function<void()>> m_actions;
};

} // namespace verbilon
