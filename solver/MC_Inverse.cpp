// Inverse of the normal matrix inside the profile (selected inverse).
//
// With U'U = N and Z = N^-1, U Z is lower triangular with diagonal 1/u_ii, so
// row i of Z follows from the rows below it:
//   Z(i, j) = -(sum over k > i of U(i, k) Z(k, j)) / u_ii,          j > i,
//   Z(i, i) = (1/u_ii - sum over k > i of U(i, k) Z(i, k)) / u_ii,
// where only the columns k whose profile reaches row i contribute. Every term
// that this needs lies in the profile, so the profile of Z is computed in
// place of the factor, block of rows by block of rows from the last. An
// unknown whose factor diagonal is zero (no equation, no term above its
// diagonal) gets a zero row and column.
#include "MoindresCarres.h"

#include "Equipe.h"
#include "Noyaux.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

namespace {

// Work arrays of the inverse, aligned like the store.
template <class T>
struct Allocateur_Aligne {
  using value_type = T;
  Allocateur_Aligne() = default;
  template <class U>
  Allocateur_Aligne(const Allocateur_Aligne<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{64})); }
  void deallocate(T* p, size_t) { ::operator delete(p, std::align_val_t{64}); }
  template <class U>
  bool operator==(const Allocateur_Aligne<U>&) const { return true; }
};
using Tab_Aligne = std::vector<double, Allocateur_Aligne<double>>;

// What a block of rows I needs from the factor: the later columns whose
// profile reaches its rows, its rows in them packed column by column (zero
// above a column's profile), its diagonal block, and its work divided in
// groups of consecutive columns.
struct Preparation {
  std::vector<int32_t> Atteintes; // increasing
  std::vector<std::pair<int32_t, int32_t>> Groupes; // [r0, r1) of Atteintes: consecutive columns of one block
  int32_t Groupes_Voisins = 0; // the first groups, in the next block: they need its diagonal block of Z
  std::vector<int64_t> Origines; // of the reaching columns in the store
  Tab_Aligne Upk;              // [r][i] = U(i0 + i, Atteintes[r])
  Tab_Aligne Ud, Ucol, Ui, Inv_Ui;
};

} // namespace

bool MC_Plein::Inverse_Profil()
{
  const int32_t n = Nb_Inconnues;
  const int32_t Nb = static_cast<int32_t>(Blocs.size()) - 1; // blocks of the unknowns
  if (n == 0)
    return true;
  const Noyaux_Calcul& N = Noyaux();
  constexpr int32_t W = Largeur_Bloc;
  constexpr int32_t Groupe_Max = 8;

  Preparation Prep[3];
  Tab_Aligne Zt[3]; // [r][i] = Z(i0 + i, Atteintes[r]) of a block, zero above the profile
  Tab_Aligne Zd(static_cast<size_t>(W) * W), T(static_cast<size_t>(W) * W);
  auto Terme = [&](int32_t Ligne, int32_t Col) -> double& { return *Colonne_Stock(Col, Ligne); };

  // Block I from what block I + 1 found (its columns join, those that no
  // longer reach leave).
  auto Prepare = [&](int32_t I) {
    Preparation& P = Prep[I % 3];
    const Bloc_Colonnes& BI = Blocs[I];
    const int32_t i0 = BI.Premiere, w = BI.Largeur, i1 = i0 + w;
    P.Atteintes.clear();
    if (I + 1 < Nb) {
      const Bloc_Colonnes& BS = Blocs[I + 1];
      for (int32_t c = BS.Premiere; c < BS.Premiere + BS.Largeur; ++c)
        if (Colonnes[c].Debut < i1)
          P.Atteintes.push_back(c);
      for (const int32_t c : Prep[(I + 1) % 3].Atteintes)
        if (Colonnes[c].Debut < i1)
          P.Atteintes.push_back(c);
    }
    const int32_t m = static_cast<int32_t>(P.Atteintes.size());
    P.Groupes.clear();
    P.Groupes_Voisins = 0;
    for (int32_t r = 0; r < m;) {
      const int32_t c = P.Atteintes[r], b = Colonnes[c].Bloc;
      int32_t e = r + 1;
      while (e < m && e - r < Groupe_Max && P.Atteintes[e] == c + (e - r) && Colonnes[P.Atteintes[e]].Bloc == b)
        ++e;
      P.Groupes.emplace_back(r, e);
      if (b == I + 1)
        ++P.Groupes_Voisins;
      r = e;
    }
    P.Upk.resize(static_cast<size_t>(m) * W);
    Zt[I % 3].resize(static_cast<size_t>(m) * W);
    P.Origines.resize(static_cast<size_t>(m));
    for (int32_t r = 0; r < m; ++r)
      P.Origines[r] = Colonnes[P.Atteintes[r]].Origine;
    for (int32_t r = 0; r < m; ++r) {
      const int32_t c = P.Atteintes[r];
      const int32_t d = std::max(Colonnes[c].Debut, i0);
      double* p = P.Upk.data() + static_cast<int64_t>(r) * W;
      std::fill(p, p + W, 0.0);
      const double* col = Colonne_Stock(c, d);
      for (int32_t i = d - i0; i < w; ++i)
        p[i] = col[i - (d - i0)];
    }
    P.Ud.assign(static_cast<size_t>(W) * W, 0.0);
    P.Ucol.assign(static_cast<size_t>(W) * W, 0.0);
    P.Ui.assign(W, 0.0);
    P.Inv_Ui.assign(W, 0.0);
    for (int32_t i = 0; i < w; ++i) {
      const int32_t ci = i0 + i;
      P.Ui[i] = Terme(ci, ci);
      P.Inv_Ui[i] = P.Ui[i] != 0.0 ? 1.0 / P.Ui[i] : 0.0; // a zero pivot gives a zero row
      for (int32_t k = std::max(0, Colonnes[ci].Debut - i0); k < i; ++k) {
        P.Ud[static_cast<size_t>(k) * W + i] = Terme(i0 + k, ci);   // Ud[k][i] = U(k, i)
        P.Ucol[static_cast<size_t>(i) * W + k] = Terme(i0 + k, ci); // column i of the block
      }
    }
  };

  // Z(I, c) for a group of consecutive reaching columns c: Y = U(I, .) Z(., c)
  // summed over the reaching columns in increasing order, then the solve with
  // the diagonal block of I; written to the store and to the block's Zt.
  struct Travail_Fil {
    Tab_Aligne Y, Z;
  };
  auto Groupe = [&](int32_t I, int32_t g, Travail_Fil& F) {
    const Preparation& P = Prep[I % 3];
    const auto [r0, r1] = P.Groupes[g];
    const int32_t nt = r1 - r0, c0 = P.Atteintes[r0];
    const int32_t m = static_cast<int32_t>(P.Atteintes.size());
    const Bloc_Colonnes& BI = Blocs[I];
    const int32_t i0 = BI.Premiere, w = BI.Largeur;
    std::fill(F.Y.begin(), F.Y.end(), 0.0);
    const double* Base[Groupe_Max];
    // reaching rows above the group's columns: runs of consecutive rows of each column
    for (int32_t ra = 0; ra < r0;) {
      int32_t rb = ra + 1;
      while (rb < r0 && P.Atteintes[rb] == P.Atteintes[ra] + (rb - ra))
        ++rb;
      for (int32_t t = 0; t < nt; ++t)
        Base[t] = Colonne_Stock(c0 + t, P.Atteintes[ra]);
      N.Cumul_Diffuse(W, nt, Base, 1, rb - ra, P.Upk.data() + static_cast<int64_t>(ra) * W, F.Y.data());
      ra = rb;
    }
    // the group's own triangle
    double Zg[Groupe_Max * Groupe_Max];
    for (int32_t t = 0; t < nt; ++t) {
      for (int32_t k = 0; k < nt; ++k)
        Zg[t * Groupe_Max + k] = Terme(c0 + std::min(k, t), c0 + std::max(k, t));
      Base[t] = Zg + t * Groupe_Max;
    }
    N.Cumul_Diffuse(W, nt, Base, 1, nt, P.Upk.data() + static_cast<int64_t>(r0) * W, F.Y.data());
    // the later reaching columns, at the group's rows
    if (r1 < m)
      N.Cumul_Lignes(W, nt, Stock.get() + c0, P.Origines.data() + r1, m - r1,
                     P.Upk.data() + static_cast<int64_t>(r1) * W, F.Y.data());
    // Solve with the diagonal block of I, from its last row up.
    N.Remonte(nt, w, W, P.Ucol.data(), P.Inv_Ui.data(), F.Y.data(), F.Z.data());
    double* Ztb = Zt[I % 3].data() + static_cast<int64_t>(r0) * W;
    for (int32_t t = 0; t < nt; ++t) {
      const int32_t ct = c0 + t;
      const int32_t d = std::max(Colonnes[ct].Debut, i0) - i0; // rows of I in the profile of ct: d..w-1
      const double* z = F.Z.data() + static_cast<int64_t>(t) * W;
      double* zt = Ztb + static_cast<int64_t>(t) * W;
      std::fill(zt, zt + W, 0.0);
      if (d < w) {
        double* col = Colonne_Stock(ct, i0 + d);
        for (int32_t i = d; i < w; ++i) {
          col[i - d] = z[i];
          zt[i] = z[i];
        }
      }
    }
  };

  // The diagonal block of Z for block I, once all its groups are done:
  // T(i, j) = sum over the reaching columns c of U(i, c) Z(j, c), then the
  // rows from the last up: for j > i, Z(i, j) = -(T(i, j) + sum over k > i of
  // U(i, k) Z(k, j)) / u_ii, and Z(i, i) = (1/u_ii - (T(i, i) + sum over k > i
  // of U(i, k) Z(i, k))) / u_ii.
  // T(i, j) at T[i*W + j], rows a .. a + 7.
  auto Diagonale_Produits = [&](int32_t I, int32_t a) {
    const Preparation& P = Prep[I % 3];
    const double* Ztb = Zt[I % 3].data();
    const int32_t w = Blocs[I].Largeur;
    const int32_t m = static_cast<int32_t>(P.Atteintes.size());
    const int32_t na = std::min(8, w - a);
    double* ta = T.data() + static_cast<size_t>(a) * W;
    std::fill(ta, ta + static_cast<size_t>(na) * W, 0.0);
    const double* Ua[8];
    for (int32_t t = 0; t < na; ++t)
      Ua[t] = P.Upk.data() + a + t;
    N.Cumul_Diffuse(W, na, Ua, W, m, Ztb, ta);
  };
  auto Diagonale = [&](int32_t I) {
    const Preparation& P = Prep[I % 3];
    const Bloc_Colonnes& BI = Blocs[I];
    const int32_t i0 = BI.Premiere, w = BI.Largeur;
    // Z of the diagonal block, kept in both triangles: Zd[a*W + b] = Z(a, b).
    // Terms above a column's profile are not kept: zero (they only ever meet
    // zeros of U in the sums below). The terms of a row are summed side by
    // side, each in increasing k.
    auto Dans = [&](int32_t i, int32_t j) { return i0 + i >= Colonnes[i0 + j].Debut; };
    double s[W];
    for (int32_t i = w - 1; i >= 0; --i) {
      double* zi = Zd.data() + static_cast<size_t>(i) * W;
      const double u = P.Ui[i];
      if (u == 0.0) {
        for (int32_t j = i; j < w; ++j)
          zi[j] = Zd[static_cast<size_t>(j) * W + i] = 0.0;
        continue;
      }
      const double* ti = T.data() + static_cast<size_t>(i) * W;
      const double* ui = P.Ud.data() + static_cast<size_t>(i) * W; // U(i, k) at ui[k]
      for (int32_t j = i + 1; j < w; ++j)
        s[j] = ti[j];
      for (int32_t k = i + 1; k < w; ++k) {
        const double a = ui[k];
        const double* zk = Zd.data() + static_cast<size_t>(k) * W;
        for (int32_t j = i + 1; j < w; ++j)
          s[j] += a * zk[j];
      }
      for (int32_t j = i + 1; j < w; ++j)
        zi[j] = Zd[static_cast<size_t>(j) * W + i] = Dans(i, j) ? -s[j] / u : 0.0;
      double d = ti[i];
      for (int32_t k = i + 1; k < w; ++k)
        d += ui[k] * zi[k];
      zi[i] = (1.0 / u - d) / u;
    }
    for (int32_t j = 0; j < w; ++j)
      for (int32_t i = std::max(0, Colonnes[i0 + j].Debut - i0); i <= j; ++i)
        Terme(i0 + i, i0 + j) = Zd[static_cast<size_t>(i) * W + j];
  };

  // Blocks of rows from the last. In the round of block I, the threads take
  // in turn: the sums of the diagonal block of I + 1 (eight rows at a time,
  // the last to finish computes that diagonal block), the preparation of block
  // I - 1, then the groups of I, those in block I + 1 last since they need the
  // diagonal block of I + 1. One barrier per block; before it, the calling
  // thread tells Rappel how far the inverse is, and all stop after it when
  // Rappel said so.
  const int32_t Nf = Fils_Effectifs();
  equipe::Barriere Barriere(Nf);
  std::atomic<int32_t> Compteur[2], Sommes_Restantes[2];
  for (int32_t e = 0; e < 2; ++e) {
    Compteur[e].store(0);
    Sommes_Restantes[e].store(0);
  }
  std::atomic<int32_t> Diagonale_Faite{Nb};
  auto Nb_Sommes = [&](int32_t I) { return I + 1 < Nb ? (Blocs[I + 1].Largeur + 7) / 8 : 0; };
  if (!Poursuit(Etape_Resolution::Inverse, 0, Nb + 1))
    return false;
  Prepare(Nb - 1);
  Sommes_Restantes[(Nb - 1) % 2].store(Nb_Sommes(Nb - 1));
  // The block of rows after whose barrier all stop (Nb: none). Tied to its
  // block, so that a thread still leaving an earlier barrier does not stop
  // there, away from the others.
  std::atomic<int32_t> Arret{Nb};
  equipe::Lance_Equipe(Nf, [&](int32_t Rang) {
    Travail_Fil F;
    F.Y.assign(static_cast<size_t>(Groupe_Max) * W, 0.0);
    F.Z.assign(static_cast<size_t>(Groupe_Max) * W, 0.0);
    for (int32_t I = Nb - 1; I >= 0; --I) {
      const Preparation& P = Prep[I % 3];
      const int32_t Ng = static_cast<int32_t>(P.Groupes.size());
      const int32_t Ns = Nb_Sommes(I), Np = I > 0 ? 1 : 0;
      const int32_t Nt = Ns + Np + Ng;
      std::atomic<int32_t>& Cpt = Compteur[I % 2];
      for (int32_t Tache = Cpt.fetch_add(1, std::memory_order_relaxed); Tache < Nt;
           Tache = Cpt.fetch_add(1, std::memory_order_relaxed)) {
        if (Tache < Ns) {
          Diagonale_Produits(I + 1, 8 * Tache);
          if (Sommes_Restantes[I % 2].fetch_sub(1, std::memory_order_acq_rel) == 1) {
            Diagonale(I + 1);
            Diagonale_Faite.store(I + 1, std::memory_order_release);
            Diagonale_Faite.notify_all();
          }
          continue;
        }
        if (Tache < Ns + Np) {
          Compteur[(I + 1) % 2].store(0, std::memory_order_relaxed);
          Sommes_Restantes[(I + 1) % 2].store(Nb_Sommes(I - 1), std::memory_order_relaxed);
          Prepare(I - 1);
          continue;
        }
        // the groups away from block I + 1 first
        int32_t g = Tache - Ns - Np;
        g = g < Ng - P.Groupes_Voisins ? g + P.Groupes_Voisins : g - (Ng - P.Groupes_Voisins);
        if (g < P.Groupes_Voisins)
          equipe::Attend(Diagonale_Faite,
                         [&] { return Diagonale_Faite.load(std::memory_order_acquire) <= I + 1; });
        Groupe(I, g, F);
      }
      if (Rang == 0 && !Poursuit(Etape_Resolution::Inverse, Nb - I, Nb + 1))
        Arret.store(I, std::memory_order_relaxed);
      Barriere.Attend();
      if (Arret.load(std::memory_order_relaxed) == I)
        return;
    }
  });
  if (Arret.load(std::memory_order_relaxed) != Nb)
    return false;
  for (int32_t a = 0; a < Blocs[0].Largeur; a += 8)
    Diagonale_Produits(0, a);
  Diagonale(0);
  return Poursuit(Etape_Resolution::Inverse, Nb + 1, Nb + 1);
}
