#include "settings/ProgramSettings.h"
