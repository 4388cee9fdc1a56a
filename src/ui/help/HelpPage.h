#pragma once

#include <QString>

namespace verbilon {

enum class HelpSystem { Linux, Windows };

#ifdef _WIN32
inline constexpr HelpSystem ThisSystem = HelpSystem::Windows;
#else
inline constexpr HelpSystem ThisSystem = HelpSystem::Linux;
#endif

// The program's help page as the users of a system read it: what the page says of the other
// system (between <!--windows--> and <!--/windows-->, or <!--linux--> and <!--/linux-->) is left
// out, so that each names its own places.
QString helpPage(HelpSystem system = ThisSystem);
QString helpPageFor(const QString& html, HelpSystem system);

} // namespace verbilon
