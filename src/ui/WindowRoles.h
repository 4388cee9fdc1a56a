#pragma once

namespace verbilon {

// Tells assistive technology what the program's top-level windows are: the main window and the
// help window are windows, the small windows owned by the main window are dialogs. Plain widgets
// would be announced as client areas. Installed once; each window's constructor calls it.
void installWindowRoles();

} // namespace verbilon
