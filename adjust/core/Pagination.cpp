/*
 * Counts the listing's lines so that no block is split across pages. A full page gets filler
 * lines, the title and a numbered footer ending in a form feed.
 */
#include "Pagination.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "Nombres.h"

void Saut_Page(Donnees& d, int32_t n) {
  if (!d.ListingComplet) return;
  // In 64 bits: a page length near the largest integer must not wrap the count around.
  const int64_t ancien = d.NumLigne;
  const int64_t nouveau = ancien + n;
  d.NumLigne = static_cast<int32_t>(std::min<int64_t>(nouveau, std::numeric_limits<int32_t>::max()));
  if (nouveau < d.LignesParPage) return;
  // E.g. 60 lines a page, at 58, with a block of 5: 63 reaches 60, so 3 blank lines, title and
  // footer are written, then the count restarts at 6.
  for (int64_t k = 0; k < d.LignesParPage - ancien + 1; ++k) d.FichierListing.Ecrit_Ligne("");
  d.FichierListing.Ecrit_Ligne(d.Titre);
  std::string pied = Banniere_Page;
  pied += std::string(32, ' ');
  pied += "Page : ";
  pied += plateforme::Format_Entier(d.NumPage, 4);
  pied += "\r\f";
  d.FichierListing.Ecrit_Ligne(pied);
  d.NumLigne = n + 1;
  ++d.NumPage;
}
