// Placeholder until the vector kernels exist.
#include "Noyaux.h"
const Noyaux_Calcul* Noyaux_Avx2() { return nullptr; }
