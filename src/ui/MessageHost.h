#pragma once

#include <string>

namespace verbilon {

// Shows a modal message (OK only, no icon) owned by the active window, and returns when it is
// closed. Texts are Windows-1251.
class MessageHost {
public:
    virtual ~MessageHost() = default;
    virtual void showMessageBox(const std::string& text, const std::string& caption) = 0;
    // A question with Yes and No (the default); true for Yes.
    virtual bool askYesNo(const std::string& text, const std::string& caption) = 0;
};

} // namespace verbilon
