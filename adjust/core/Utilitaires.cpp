/*
 * Shared helpers for the file readers. Decoupe_Champs splits an input line into the shared field
 * list, and Champ_Ecrit writes a field back so that splitting reads it unchanged. The path helpers
 * complete the name of an included file from the file that includes it. Cherche_Point and
 * Insere_Nom keep IndexNoms as 1-based point numbers sorted by name: the search gives the
 * insertion slot, and the insert shifts the entries up. Messages go both to the listing and to the
 * message memo.
 */
#include "Utilitaires.h"

#include <algorithm>
#include <cstring>

#include "MessagesQuil.h"
#include "Nombres.h"
#include "Pagination.h"

namespace fs = std::filesystem;

void Decoupe_Champs(std::string_view ligne, std::vector<std::string>& champs, int32_t& nombre) {
  champs.clear();
  // Everything from the first '*' on is a comment, even inside quotes, because the cut is made
  // before any parsing.
  size_t etoile = ligne.find('*');
  if (etoile != std::string_view::npos) ligne = ligne.substr(0, etoile);
  auto separateur = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  const size_t n = ligne.size();
  size_t i = 0;
  bool deja_un_champ = false;
  while (i < n) {
    // After the first field, one comma is consumed as a separator. Tracing "A, \"b\"\"c\" ,,D"
    // gives A, b"c, an empty field and D: four fields.
    if (deja_un_champ && ligne[i] == ',') ++i;
    while (i < n && separateur(ligne[i])) ++i;
    if (i < n) {
      std::string champ;
      if (ligne[i] == '"') {
        ++i;
        while (i < n) {
          if (ligne[i] == '"') {
            if (i + 1 < n && ligne[i + 1] == '"') {
              champ += '"';
              i += 2;
              continue;
            }
            ++i;  // the closing quote
            break;
          }
          champ += ligne[i++];
        }
      } else {
        size_t debut = i;
        while (i < n && !separateur(ligne[i]) && ligne[i] != ',') ++i;
        champ.assign(ligne.substr(debut, i - debut));
      }
      champs.push_back(std::move(champ));
    } else if (deja_un_champ) {
      // For example, "A," gives two fields, "A" and "".
      champs.emplace_back();  // a comma that ends the line leaves an empty last field
    }
    while (i < n && separateur(ligne[i])) ++i;
    deja_un_champ = true;
  }
  // The count is kept in step with champs, so callers index fields from 1 to nombre.
  nombre = static_cast<int32_t>(champs.size());
}

std::string Champ_Ecrit(std::string_view champ, int largeur) {
  // Any character that Decoupe_Champs treats as a separator, quote or comment start forces
  // quoting, as does an empty text, which would otherwise vanish.
  const bool a_citer = champ.empty() || std::any_of(champ.begin(), champ.end(), [](char c) {
                         return static_cast<unsigned char>(c) <= 32 || c == ',' || c == '*' || c == '"';
                       });
  std::string t;
  if (a_citer) {
    t += '"';
    for (char c : champ) {
      if (c == '"') t += '"';
      t += c;
    }
    t += '"';
  } else {
    t.assign(champ);
  }
  // When the text fills the width, a leading blank keeps it apart from the previous field. For
  // example, "a b" becomes "\"a b\"", 5 characters; at largeur 5 it is returned as " \"a b\"".
  if (static_cast<int>(t.size()) >= largeur) return " " + t;
  return plateforme::A_Droite(t, largeur);
}

namespace {

bool Separateur_Dossier(char c) { return c == '\\' || c == '/'; }

// Position just past the folder part of a name (its last separator, or a drive "X:").
size_t Fin_Dossier(std::string_view nom) {
  // A ':' also ends the folder, so "C:F.TXT" splits after position 2.
  for (size_t i = nom.size(); i-- > 0;)
    if (Separateur_Dossier(nom[i]) || nom[i] == ':') return i + 1;
  return 0;
}

// The folder part: up to the last separator, the separator dropped unless it follows a
// drive ':' or another separator.
std::string Dossier_De(std::string_view nom) {
  size_t fin = Fin_Dossier(nom);
  if (fin == 0) return {};
  std::string dossier(nom.substr(0, fin));
  // The trailing separator is dropped from "D:\DATA\" but kept in "C:\" and in a doubled "\\",
  // since those would otherwise change meaning.
  if (Separateur_Dossier(dossier.back()) && dossier.size() >= 2 && dossier[dossier.size() - 2] != ':' &&
      !Separateur_Dossier(dossier[dossier.size() - 2]))
    dossier.pop_back();
  return dossier;
}

std::string Fichier_De(std::string_view nom) { return std::string(nom.substr(Fin_Dossier(nom))); }

std::string Extension_De(std::string_view nom) {
  // The extension is searched for in the file part only, so the '.' in "ARCH.V2\FILE" does not
  // count as one.
  std::string fichier = Fichier_De(nom);
  size_t point = fichier.rfind('.');
  return point == std::string::npos ? std::string() : fichier.substr(point);
}

}  // namespace

std::string Nom_Inclus(std::string_view nom, std::string_view inclusif) {
  std::string n(nom);
  if (!n.empty() && n[0] == '@') n.erase(0, 1);
  // Only the included name is put in capitals; the parts taken from inclusif keep their case.
  for (char& c : n)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // Tracing "@sub" inside "D:\DATA\MAIN.OBS": "SUB", then "SUB.OBS", the folder "D:\DATA" plus
  // '\', giving "D:\DATA\SUB.OBS".
  if (Extension_De(n).empty()) n += Extension_De(inclusif);
  std::string dossier = Dossier_De(n);
  if (dossier.empty()) dossier = Dossier_De(inclusif);
  if (!dossier.empty() && !Separateur_Dossier(dossier.back()) && dossier.back() != ':') dossier += '\\';
  std::string fichier = Fichier_De(n);
  if (fichier.empty()) fichier = Fichier_De(inclusif);
  return dossier + fichier;
}

int Ouvre_Fichier(Donnees& d, std::string_view nom, plateforme::Lecteur_Lignes& fichier,
                  plateforme::Garde_Sorties::Sorte sorte) {
  const std::filesystem::path chemin = plateforme::Resout_Nom(d.DossierCourant, nom);
  if (fichier.Ouvre(chemin)) {
    // A file read by the run: no output of the run may replace it.
    d.Garde.Lit(chemin, sorte);
    return 0;
  }
  // The message shows the name resolved against the current folder, not the name as written.
  Ecrit_Message(d, Formate(rsouvertureimpossible, {plateforme::Nom_Complet(d.DossierCourant, nom)}));
  return 1;
}

void Erreur_Lecture(Donnees& d, std::string_view nom, int32_t ligne, int32_t champ) {
  // The page is advanced before the message so that the message is not split across a page break.
  Saut_Page(d, 1);
  std::string fichier = plateforme::Partie_Fichier(nom);
  std::string texte;
  if (champ == 0) {
    texte = Formate(rserreurlecture, {fichier, Texte_Entier(ligne)});
  } else {
    // A field number outside the current fields reports an empty content rather than indexing out
    // of range.
    std::string contenu = champ >= 1 && static_cast<size_t>(champ) <= d.Champs.size() ? d.Champs[champ - 1] : "";
    texte = Formate(rserreurlecturechamp, {fichier, Texte_Entier(ligne), contenu});
  }
  Ecrit_Message(d, texte);
  d.ErreurDonnees = true;
  if (champ == 0) {
    Saut_Page(d, 1);
    // A whole-line error is followed by one blank line in the listing.
    d.FichierListing.Ecrit_Ligne("");
  }
}

bool Cherche_Point(const Donnees& d, int32_t nombre, std::string_view nom, int32_t& position) {
  // Only the first Longueur_Nom bytes take part in the search.
  std::string_view cle = nom.substr(0, std::min(nom.size(), Longueur_Nom));
  bool trouve = false;
  int32_t bas = 1, haut = nombre;
  while (haut >= bas) {
    int32_t milieu = bas + (haut - bas) / 2;
    std::string_view autre = d.Points[d.IndexNoms[milieu - 1]].Nom;
    // Byte order, a shorter name before a longer one with the same leading bytes.
    int c = cle.compare(autre);
    // On equality the search still moves left, so bas ends at the first entry not below cle. With
    // names A, C, E and cle "D", the probes are C and then E, and position becomes 3.
    if (c <= 0) {
      if (c == 0) trouve = true;
      haut = milieu - 1;
    } else {
      bas = milieu + 1;
    }
  }
  position = bas;
  return trouve;
}

void Insere_Nom(Donnees& d, int32_t nombre, int32_t position, int32_t numero) {
  // The index grows to hold nombre + 1 entries. The entries from position to nombre then move up
  // one slot, and numero fills the freed one.
  if (d.IndexNoms.size() < static_cast<size_t>(nombre) + 1) d.IndexNoms.resize(nombre + 1);
  std::move_backward(d.IndexNoms.begin() + (position - 1), d.IndexNoms.begin() + nombre,
                     d.IndexNoms.begin() + nombre + 1);
  d.IndexNoms[position - 1] = numero;
}

bool Cherche_Capteur(const Donnees& d, int32_t nombre, std::string_view nom, int32_t& position) {
  // The sensor names are 1-based, and the scan never passes Max_Noms_Capteurs. Position 0 means
  // not found.
  for (int32_t i = 1; i <= nombre && i <= Max_Noms_Capteurs; ++i) {
    if (d.NomsCapteurs[i] == nom) {
      position = i;
      return true;
    }
  }
  position = 0;
  return false;
}

void Ecrit_Message(Donnees& d, std::string_view texte) {
  d.FichierListing.Ecrit_Ligne(texte);
  d.Memo.emplace_back(texte);
}

std::string Texte_Echec_Ecriture(std::string_view modele, const std::filesystem::path& chemin) {
  const std::string nom = chemin.lexically_normal().string();
  // The read-only case takes its own message in place of modele, with the normalised name.
  return Formate(plateforme::Est_Lecture_Seule(chemin) ? rslectureseule : modele, {nom});
}
