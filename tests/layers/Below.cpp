#include "grammar/Grammar.h"
