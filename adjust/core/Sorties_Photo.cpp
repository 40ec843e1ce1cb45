#include "Sorties_Photo.h"

#include <algorithm>
#include <cmath>

#include "Fichiers.h"
#include "Nombres.h"
#include "Pagination.h"
#include "Preparation.h"
#include "Sorties.h"
#include "Utilitaires.h"

namespace {

namespace fs = std::filesystem;
using plateforme::A_Droite;
using plateforme::Format_Colonne;
using plateforme::Format_Fixe;

int Chiffres(const Donnees& d) { return static_cast<int>(std::clamp<int32_t>(d.NbChiffres, 0, 10)); }

void Ligne(Donnees& d, const std::string& t) { d.FichierListing.Ecrit_Ligne(t); }

// The mark of a normalised residual of the image and frame listings.
const char* Marque(double normalise) {
  if (normalise > 6) return "  *****";
  if (normalise > 4) return "  ***";
  if (normalise > 2) return "  *";
  return "";
}

// A number in its column with a blank before it whatever fills the column: numbers that
// follow one another without a separator stay apart (a frame's position on a national grid
// after a residual, the coordinates of a block file).
std::string Colonne_Separee(double v, int largeur, int decimales) {
  const std::string t = Format_Colonne(v, largeur, decimales);
  return !t.empty() && t[0] == ' ' ? t : " " + t;
}

// The projection coordinates of a local position.
std::array<double, 3> Projection(const Donnees& d, double x, double y, double z) {
  Vers_Projection(d, x, y, z);
  return {x, y, z};
}

// The sensor file as a block file names it for a run whose current folder is `dossier`:
// relative to it when it lies inside, absolute otherwise.
std::string Nom_Capteur_Relatif(const fs::path& dossier, const std::string& fichier) {
  const fs::path f = fs::path(fichier).lexically_normal();
  const fs::path r = f.lexically_relative(dossier.lexically_normal());
  std::string t = (r.empty() || *r.begin() == "..") ? f.string() : r.string();
  if (!(r.empty() || *r.begin() == "..")) std::replace(t.begin(), t.end(), '/', '\\');
  return t;
}

void Signale(Donnees& d, const std::string& texte) {
  Saut_Page(d, 1);
  Ligne(d, texte);
}

// The lines of the block that a rewrite writes into the file of frame r.
std::vector<std::string> Bloc_Station(const Donnees& d, const Type_Repere& r) {
  const int c = Chiffres(d);
  const Type_Point& s = d.Points[r.Station];
  std::vector<std::string> bloc;
  bloc.push_back(Marque_Station + A_Droite(s.Nom, 14));
  bloc.push_back("* " + Format_Fixe(s.X, c + 10, c) + Format_Fixe(s.Y, c + 10, c) + Format_Fixe(s.Z, c + 10, c));
  for (int i = 0; i < 3; ++i) {
    std::string t = "* ";
    for (int j = 0; j < 3; ++j) t += Format_Fixe(r.Rotation[static_cast<size_t>(i * 3 + j)], c + 10, 7);
    bloc.push_back(t);
  }
  return bloc;
}

// A comment line of numbers that a rewrite wrote: "* " and numbers only.
bool Ligne_De_Nombres(std::string_view t) {
  if (t.size() < 3 || t.substr(0, 2) != "* ") return false;
  bool chiffre = false;
  for (char c : t.substr(2)) {
    if (c >= '0' && c <= '9')
      chiffre = true;
    else if (!(c == ' ' || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  }
  return chiffre;
}

}  // namespace

void Liste_Modeles_Photo(Donnees& d) {
  if (d.NbCliches() == 0) return;
  Saut_Page(d, 3);
  Ligne(d, "");
  Ligne(d, rsmodelesphoto);
  Ligne(d, "");
  for (const Type_Cliche& c : d.Cliches) {
    Saut_Page(d, 6);
    Ligne(d, "");
    Ligne(d, "Station    : " + d.Points[c.Station].Nom);
    Ligne(d, "Image      : " + c.Libelle);
    const bool capteur = c.Capteur >= 1 && c.Capteur <= d.NbCapteurs();
    Ligne(d, "Camera     : " + (capteur ? plateforme::Partie_Fichier(d.Capteurs[c.Capteur].Fichier) : std::string()));
    Ligne(d, "");
    Ligne(d, "   Résidus cliches :");
    const double s = c.SigmaImage;
    for (int32_t k = c.PremiereMesure; k <= c.DerniereMesure; ++k) {
      Type_Mesure_Photo& m = d.MesuresPhoto[k];
      m.ResiduMax = std::max(std::fabs(m.ResiduX), std::fabs(m.ResiduY));
      // A measure takes part when it is active and weighted.
      const bool compte = m.Actif && s > 0;
      float redondance_x = 0, redondance_y = 0;
      if (compte) {
        // The sums of the points, in standard deviations as every other term of them.
        const float carre = static_cast<float>((m.ResiduX / s) * (m.ResiduX / s) + (m.ResiduY / s) * (m.ResiduY / s));
        for (int32_t p : {m.Station, m.Point}) {
          d.Points[p].NbRelations += 2;
          d.Points[p].SommeCarres += carre;
        }
        d.ResiduCourant = m.ResiduMax;
        Insere_Gros_Residu_Photo(d, k);
        if (d.InverseDisponible) {
          redondance_x = static_cast<float>((1 - m.VarianceX / (s * s)) * 100);
          redondance_y = static_cast<float>((1 - m.VarianceY / (s * s)) * 100);
        }
      }
      double normalise = m.ResiduMax;
      if (d.Sigma0 > 1) normalise /= d.Sigma0;
      if (s > 0) normalise /= s;
      Saut_Page(d, 1);
      std::string t = A_Droite(d.Points[m.Point].Nom, 8);
      t += Format_Colonne(m.ResiduX, 10, 1);
      t += Format_Colonne(m.ResiduY, 10, 1);
      if (d.InverseDisponible && compte) t += Format_Colonne(redondance_x, 7, 1) + Format_Colonne(redondance_y, 7, 1);
      t += A_Droite(m.Actif ? Marque(compte ? normalise : 0) : "  ------", 10);
      Ligne(d, t);
    }
  }
}

void Liste_Referentiels(Donnees& d) {
  if (d.NbReperes() == 0) return;
  const int c = Chiffres(d);
  Saut_Page(d, 3);
  Ligne(d, "");
  Ligne(d, rsreferentiels);
  Ligne(d, "");
  for (const Type_Repere& r : d.Reperes) {
    const Type_Point& S = d.Points[r.Station];
    const auto station = Projection(d, S.X, S.Y, S.Z);
    const double inclinaisons[2] = {r.InclinaisonX, r.InclinaisonY};
    Saut_Page(d, 9);
    Ligne(d, "");
    Ligne(d, Formate("Fichier    : %s", {r.Fichier}));
    Ligne(d, "Station    : " + A_Droite(S.Nom, 14));
    Ligne(d, std::string(13, ' ') + Format_Colonne(station[0], c + 10, c) + Format_Colonne(station[1], c + 10, c) +
                 Format_Colonne(station[2], c + 10, c));
    for (int i = 0; i < 3; ++i) {
      std::string t = i == 0 ? "Rotation   : " : std::string(13, ' ');
      for (int j = 0; j < 3; ++j) t += Format_Colonne(r.Rotation[static_cast<size_t>(i * 3 + j)], c + 10, 7);
      if (i < 2 && r.SigmaInclinaison != 0)
        t += Format_Colonne(r.Rotation[static_cast<size_t>(i * 3 + 2)] - inclinaisons[i], 12, 7);
      Ligne(d, t);
    }
    Ligne(d, "");
    Ligne(d, "   Résidus Reperes :");
    for (int32_t k = r.PremiereMesure; k <= r.DerniereMesure; ++k) {
      Type_Mesure_Repere& m = d.MesuresRepere[k];
      Saut_Page(d, 1);
      std::string t = A_Droite(d.Points[m.Point].Nom, 8);
      t += Colonne_Separee(m.X, 10, 3) + Colonne_Separee(m.Y, 10, 3) + Colonne_Separee(m.Z, 10, 3);
      t += m.Hauteur != 0 ? Colonne_Separee(m.Hauteur, 8, 3) : std::string(8, ' ');
      t += m.Actif ? Colonne_Separee(m.Sigma * 1000.0f, 8, 1) : "     ---";
      t += Colonne_Separee(m.ResiduX * 1000, 8, 1) + Colonne_Separee(m.ResiduY * 1000, 8, 1) +
           Colonne_Separee(m.ResiduZ * 1000, 8, 1);
      if (!m.Actif) {
        // Where the frame puts the point: its station plus the measured offset turned into
        // the local axes, less the height at which it was measured.
        const std::array<double, 9>& M = r.Rotation;
        const double x = S.X + M[0] * m.X + M[3] * m.Y + M[6] * m.Z;
        const double y = S.Y + M[1] * m.X + M[4] * m.Y + M[7] * m.Z;
        const double z = S.Z + M[2] * m.X + M[5] * m.Y + M[8] * m.Z - m.Hauteur;
        const auto p = Projection(d, x, y, z);
        t += Colonne_Separee(p[0], 10, 3) + Colonne_Separee(p[1], 10, 3) + Colonne_Separee(p[2], 10, 3);
      }
      m.ResiduMax = static_cast<float>(std::max({std::fabs(m.ResiduX), std::fabs(m.ResiduY), std::fabs(m.ResiduZ)}));
      // An active measure without weight took no part in the adjustment.
      const bool compte = m.Actif && m.Sigma > 0;
      std::string marque;
      if (compte) {
        d.ResiduCourant = m.ResiduMax;
        Insere_Gros_Residu_Repere(d, k);
        const double sx = m.ResiduX / m.Sigma, sy = m.ResiduY / m.Sigma, sz = m.ResiduZ / m.Sigma;
        for (int32_t p : {m.Station, m.Point}) {
          d.Points[p].NbRelations += 3;
          d.Points[p].SommeCarres += static_cast<float>(sx * sx + sy * sy + sz * sz);
        }
        double normalise = m.ResiduMax;
        if (d.Sigma0 > 1) normalise /= d.Sigma0;
        normalise /= m.Sigma;
        marque = Marque(normalise);
        if (d.InverseDisponible) {
          const double s2 = static_cast<double>(m.Sigma) * m.Sigma;
          for (float v : {m.VarianceX, m.VarianceY, m.VarianceZ})
            t += Colonne_Separee(static_cast<float>((1 - v / s2) * 100), 7, 1);
        }
      }
      Ligne(d, t + marque);
    }
  }
}

std::string Nom_Fichier_Apx_New(const std::string& nom_sortie) {
  return plateforme::Sans_Extension(nom_sortie) + ".apx.new";
}

bool Ecrit_Apx_New(Donnees& d, Interface_Quilom& ui) {
  if (d.NbCliches() == 0) return true;
  const int c = Chiffres(d);
  const std::string nom = Nom_Fichier_Apx_New(d.NomSortie);
  const fs::path chemin = plateforme::Resout_Nom(d.DossierCourant, nom);
  if (const std::string texte = d.Garde.Sortie(chemin, Sortie_Apx, rsapxsurdonnees); !texte.empty()) {
    d.EchecEcriture = true;
    Signale(d, texte);
    ui.Boite_Message(texte);
    return false;
  }
  plateforme::Fichier_Sortie f;
  bool bon = f.Cree(chemin);
  if (bon) {
    f.Ecrit_Ligne(Texte_Entier(d.NbPointsApx));
    for (const Type_Point& p : d.Points) {
      if (Relations_Hors_Contraintes(p) <= 0) continue;
      f.Ecrit_Ligne(Champ_Ecrit(p.Nom, 10) + " " + Format_Fixe(p.X, c + 10, c) + " " + Format_Fixe(p.Y, c + 10, c) +
                    " " + Format_Fixe(p.Z, c + 10, c));
    }
    f.Ecrit_Ligne(Texte_Entier(d.NbCliches()));
    for (const Type_Cliche& cl : d.Cliches) {
      const Type_Point& s = d.Points[cl.Station];
      const bool capteur = cl.Capteur >= 1 && cl.Capteur <= d.NbCapteurs();
      std::string t = Champ_Ecrit(s.Nom, 14);
      for (double v : {s.X, s.Y, s.Z}) t += Colonne_Separee(v, c + 10, c);
      // (a field written at width 0 is a blank and the field)
      t += Champ_Ecrit(cl.Nom, 0) + Champ_Ecrit(cl.Libelle, 0) +
           Champ_Ecrit(capteur ? Nom_Capteur_Relatif(d.DossierCourant, d.Capteurs[cl.Capteur].Fichier) : "", 0) + " " +
           plateforme::Format_Entier(cl.Entier, 4);
      f.Ecrit_Ligne(t);
      for (int i = 0; i < 3; ++i) {
        std::string l;
        for (int j = 0; j < 3; ++j) l += Colonne_Separee(cl.Rotation[static_cast<size_t>(i * 3 + j)], c + 10, 7);
        f.Ecrit_Ligne(l);
      }
    }
    bon = f.Ferme();
  }
  if (!bon) {
    f.Abandonne();
    d.EchecEcriture = true;
    const std::string texte = Texte_Echec_Ecriture(rsecritureapx, chemin);
    Signale(d, texte);
    ui.Boite_Message(texte);
  }
  return bon;
}

std::string Remplace_Bloc_Station(const std::string& contenu, const std::vector<std::string>& bloc) {
  std::string nouveau;
  for (const std::string& l : bloc) nouveau += l + "\r\n";
  // The lines: where each starts, where its text ends, where the next one starts (a line
  // ends with CR LF, LF or a lone CR, kept as they are).
  struct Place {
    size_t debut, fin, suite;
  };
  std::vector<Place> lignes;
  for (size_t debut = 0; debut < contenu.size();) {
    size_t fin = contenu.find_first_of("\r\n", debut);
    size_t suite = contenu.size();
    if (fin == std::string::npos)
      fin = contenu.size();
    else
      suite = fin + (contenu[fin] == '\r' && fin + 1 < contenu.size() && contenu[fin + 1] == '\n' ? 2 : 1);
    lignes.push_back({debut, fin, suite});
    debut = suite;
  }
  auto texte = [&](size_t i) {
    return std::string_view(contenu).substr(lignes[i].debut, lignes[i].fin - lignes[i].debut);
  };
  const std::string_view marque = Marque_Station;
  for (size_t i = 0; i < lignes.size(); ++i) {
    if (texte(i).substr(0, marque.size()) != marque) continue;
    // The marker and the lines of numbers that a rewrite wrote after it (four at most).
    size_t j = i + 1;
    while (j < lignes.size() && j - i <= 4 && Ligne_De_Nombres(texte(j))) ++j;
    return contenu.substr(0, lignes[i].debut) + nouveau + contenu.substr(lignes[j - 1].suite);
  }
  std::string r = contenu;
  if (!r.empty() && r.back() != '\n' && r.back() != '\r') r += "\r\n";
  return r + nouveau;
}

bool Ecrit_Fichiers_Reperes(Donnees& d, Interface_Quilom& ui) {
  std::vector<std::string> echecs;
  for (int32_t i = 1; i <= d.NbReperes(); ++i) {
    const Type_Repere& r = d.Reperes[i];
    const fs::path chemin = plateforme::Resout_Nom(d.DossierCourant, r.Fichier);
    std::string contenu;
    if (!plateforme::Lit_Tout(chemin, contenu)) continue;  // reported by the reader
    // A frame file rewrites only its own file: not one that the run read as another input,
    // nor one of the run's other outputs.
    std::string texte = d.Garde.Sortie(chemin, Sortie_Repere, rsreperesurdonnees);
    if (texte.empty()) {
      plateforme::Fichier_Sortie f;
      bool bon = f.Cree(chemin);
      if (bon) {
        f.Ecrit(Remplace_Bloc_Station(contenu, Bloc_Station(d, r)));
        bon = f.Ferme();
      }
      if (bon) continue;
      f.Abandonne();
      texte = Texte_Echec_Ecriture(rsecriturerepere, chemin);
    }
    Signale(d, texte);
    echecs.push_back(texte);
  }
  if (echecs.empty()) return true;
  d.EchecEcriture = true;
  ui.Boite_Message(echecs.size() == 1 ? echecs[0]
                                      : echecs[0] + " (" + Texte_Entier(static_cast<long long>(echecs.size())) +
                                            " fichiers de repère, voir le listing)");
  return false;
}
