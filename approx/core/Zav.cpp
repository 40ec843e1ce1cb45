#include "Zav.h"
