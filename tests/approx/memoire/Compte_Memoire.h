// The heap as the program's own operator new sees it, for the tests and the benchmark of
// memory: the bytes held now, the most held since a chosen moment, and an allocation made
// to fail on purpose. The program that links Compte_Memoire.cpp replaces the global
// operator new and delete by counting ones.
#pragma once

#include <cstddef>

namespace compte_memoire {

// The bytes that operator new holds now.
size_t Octets();
// The most it held since the last Remet_Pic.
size_t Pic();
void Remet_Pic();

// Makes the n-th allocation of at least `taille` bytes from now throw std::bad_alloc, once
// (n = 0: none). Small blocks are left alone: the standard library allocates some inside
// functions that may not throw (a failure there ends any program).
void Echoue_Allocation(long n, size_t taille = 1024);
// The allocation chosen by Echoue_Allocation has failed.
bool A_Echoue();

}  // namespace compte_memoire
