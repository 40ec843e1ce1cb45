#include "Carnex.h"
