// Runs a piece of code with the size of the files that the process may write limited, as
// on a full disk: a write past the limit fails (the signal it would raise is ignored).
#pragma once

#if defined(__unix__)
#include <sys/resource.h>

#include <csignal>

template <class Fonction>
bool Avec_Fichiers_Limites(rlim_t octets, Fonction f) {
  rlimit ancienne{};
  if (getrlimit(RLIMIT_FSIZE, &ancienne) != 0) return false;
  auto gestionnaire = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limite = ancienne;
  limite.rlim_cur = octets;
  const bool pose = setrlimit(RLIMIT_FSIZE, &limite) == 0;
  if (pose) f();
  setrlimit(RLIMIT_FSIZE, &ancienne);
  std::signal(SIGXFSZ, gestionnaire);
  return pose;
}
#endif
