// Every instrument file that the tests and the example hold, imported alone into a new
// field book with the import dialog left as it opens, saved and exported: the bytes of the
// field book and of the observation file are those written when the readers were last
// known to be right. A change to a reader that changes what one of these files gives
// shows here, file by file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Carnet.h"
#include "Dialogues.h"
#include "Export.h"
#include "Grille.h"
#include "Import.h"
#include "Imprime.h"
#include "Outils_Test.h"

namespace {

namespace fs = std::filesystem;

// Answers every question, leaves the import dialog as it opens.
class Interface_Muette : public Interface_Carnex {
 public:
  // Messages from the readers and writers are dropped, so the only output the test compares is the
  // pair of prints.
  void Boite_Message(const std::string&) override {}
  // Every yes/no question is answered yes, so an import, save or export that asks before going on
  // carries on, and no file stops halfway on a prompt.
  bool Confirmation(const std::string&) override { return true; }
  bool Avertissement(const std::string&) override { return true; }
  void Compte_Rendu(const std::string&, const std::vector<std::string>&) override {}
  // The import settings are whatever Lit_Saisie_Import puts into the two structures, and its
  // boolean becomes the dialog's answer. Every file is therefore read under the same settings.
  bool Dialogue_Import(Saisie_Import& s, Precisions_Import& p) override { return Lit_Saisie_Import(s, p); }
};

using Lecteur = void (*)(Carnet&, Interface_Carnex&, const std::vector<fs::path>&);

// Maps the folder name of a kind to its reader. Any string not matched above, "gts" included,
// falls through to ImporteGTS, so a new kind of folder needs its own branch here or its files are
// read as GTS files.
Lecteur Lecteur_De(const std::string& sorte) {
  if (sorte == "dc") return ImporteDC;
  if (sorte == "sdr") return ImporteSDR;
  if (sorte == "gsi") return ImporteGSI;
  if (sorte == "gdm") return ImporteGDM;
  return ImporteGTS;
}

// Formats the 64-bit print as exactly 16 lowercase hex digits, zero-padded: 0x1f gives
// "000000000000001f". The buffer holds 16 digits plus the terminator, and the cast matches %llx
// whatever type uint64_t is on the platform.
std::string Hex(uint64_t h) {
  char t[17];
  std::snprintf(t, sizeof t, "%016llx", static_cast<unsigned long long>(h));
  return t;
}

// The file imported alone, then saved and exported: "<field book> <export>". An export
// that writes no file counts as an empty one.
std::string Empreintes(const fs::path& fichier, Lecteur lecteur, const Dossier_Test& dossier) {
  // A new field book for each file, so nothing read from one file reaches the prints of the next.
  Carnet c;
  Interface_Muette ui;
  // The reader works on a copy in the scratch folder under the file's own name, so the source data
  // is never written to.
  const fs::path copie = dossier / fichier.filename().string();
  // Copying a file onto itself would fail, so the copy is skipped when the source already sits at
  // the target path.
  if (fichier != copie) fs::copy_file(fichier, copie, fs::copy_options::overwrite_existing);
  // Each file is imported alone, as a one-element list.
  lecteur(c, ui, {copie});
  const fs::path imp = dossier / "carnet.imp", obs = dossier / "carnet.obs";
  // Outputs left by the previous file are removed first. Otherwise a writer that writes nothing
  // would leave the last file's bytes to be hashed, and "no file counts as empty" would not hold.
  fs::remove(imp);
  fs::remove(obs);
  EnregistreImprime(c, ui, imp);
  ExporteObservations(c, ui, obs);
  // A missing output is hashed as an empty string, so an export that writes no file and one that
  // writes an empty file give the same print.
  const std::string octets_imp = fs::exists(imp) ? Dossier_Test::Lit_Fichier(imp) : std::string();
  const std::string octets_obs = fs::exists(obs) ? Dossier_Test::Lit_Fichier(obs) : std::string();
  // The copy is removed so the shared scratch folder holds only the current file while the next
  // one is read.
  fs::remove(copie);
  // Two 16-digit prints joined by one space, 33 characters, in the form the Attendues table
  // stores.
  return Hex(Empreinte_Octets(octets_imp)) + " " + Hex(Empreinte_Octets(octets_obs));
}

// Each file as "<kind>/<name>" with its two prints.
std::map<std::string, std::string> Toutes_Les_Empreintes() {
  // Keys are "<kind>/<name>". The map keeps them sorted, and a later file with the same key would
  // replace an earlier one.
  std::map<std::string, std::string> r;
  // One scratch folder serves every file. Empreintes clears its own outputs and copy between
  // calls.
  Dossier_Test dossier;
  // The small files of the tests, kept as they were written.
  for (const char* sorte : {"dc", "sdr", "gsi", "gdm", "gts"}) {
    // Each kind's folder under the test data is read whole, so any file added there is imported
    // and must then have an entry in Attendues.
    std::vector<fs::path> fichiers;
    for (const auto& e : fs::directory_iterator(fs::path(QUILOM_TEST_DATA) / "instruments" / sorte))
      fichiers.push_back(e.path());
    // directory_iterator gives no fixed order. Sorting fixes the order of the imports, which
    // matters because they share the scratch folder.
    std::sort(fichiers.begin(), fichiers.end());
    for (const fs::path& f : fichiers)
      r[std::string(sorte) + "/" + f.filename().string()] = Empreintes(f, Lecteur_De(sorte), dossier);
  }
  // The example's files.
  const fs::path exemple = fs::path(QUILOM_EXEMPLES) / "reseau";
  // The example's files are listed by hand with their readers because the extension does not
  // always name the reader: sokkia.crd is read by the SDR reader.
  for (const auto& [nom, sorte] : std::vector<std::pair<const char*, const char*>>{
           {"leica.gsi", "gsi"}, {"S4.gsi", "gsi"}, {"trimble.dc", "dc"}, {"sokkia.crd", "sdr"}})
    r[std::string("exemple/") + nom] = Empreintes(exemple / nom, Lecteur_De(sorte), dossier);
  // The grid surveys of the chain's tests, written by their generator.
  for (const int cote : {5, 10}) {
    Dossier_Test grille;
    // The grid's network is built with default-constructed noise, and its instruments' files are
    // written by the generator.
    const terrain::Reseau reseau = grille::Reseau(cote, 2);
    grille::Ecrit_Entrees(grille.Chemin(), reseau, terrain::Bruits{});
    // Every instrument file of the grid is read with ImporteDC, whatever its own type. The key
    // uses the instrument's file name, so two instruments writing the same name would share one
    // entry.
    for (const terrain::Instrument& i : reseau.Instruments)
      r["grille" + std::to_string(cote) + "/" + i.Fichier] = Empreintes(grille / i.Fichier, ImporteDC, dossier);
  }
  // The map holds one entry per file found or listed above, and the test compares it against
  // Attendues in both directions.
  return r;
}

// Field book and export of each file, as the readers gave them.
const std::map<std::string, std::string> Attendues = {
    {"dc/0006a9a188c4ae5d.dc", "e6b8bb0fa10c6e6e 6bca08c2325f9470"},
    {"dc/0620d39485072cd2.dc", "e6b8bb0fa10c6e6e 6bca08c2325f9470"},
    {"dc/11ef989f499b2e11.dc", "5f6058d90825e4b1 357cd856b9cd06f1"},
    {"dc/14650fb0739d0383.dc", "14650fb0739d0383 14650fb0739d0383"},
    {"dc/14736315d9c048ba.dc", "7e437061dd8dae09 885099ceaf195bc8"},
    {"dc/26fdb7263905f51a.dc", "c2be27b1eeb88705 83c349e1278afa2c"},
    {"dc/2887ff07c8b941f8.dc", "efcf635e8c83a6af 97c23af9fce1c084"},
    {"dc/2bacf760d308fb70.dc", "01052d40e0dfd765 7e1a4e8e958b92ec"},
    {"dc/354045f0d6cba3c7.dc", "438428326c0521f8 64cdfc932b463173"},
    {"dc/371f778e6f99156f.dc", "7103d0164f126a47 92086cc898b12358"},
    {"dc/3fbff701a30b1757.dc", "b2e6b5a87c7c27b2 3bb2fd07f7737a85"},
    {"dc/43b9f44fb9244a5b.dc", "4bc5f32a729b327a d7498437e5c78abe"},
    {"dc/4a1fb20d04b710c3.dc", "14650fb0739d0383 14650fb0739d0383"},
    {"dc/4e22bae4e8a4e530.dc", "6affaf9b4934d0e6 84670ccde4dc730c"},
    {"dc/55bf00fc9a6dbf8e.dc", "2e60d7300973aa65 c39d6a46dbbff557"},
    {"dc/5940d5a31debb3a8.dc", "1e3319be89221b0d ed02a2320004b715"},
    {"dc/6598c5e5bd20d681.dc", "4bc5f32a729b327a d7498437e5c78abe"},
    {"dc/706459e9e862c76e.dc", "14650fb0739d0383 14650fb0739d0383"},
    {"dc/73e8132913ec0181.dc", "e15f1a8b735815b0 f9013e248a4a9352"},
    {"dc/84a9dca64cc567a2.dc", "daddf5f1ddaac807 d8c5d85fbdd08e28"},
    {"dc/863e50db160fd5b8.dc", "d97bb7c0d36289b8 ccd89a781894d403"},
    {"dc/891a85cb24de34f0.dc", "14650fb0739d0383 14650fb0739d0383"},
    {"dc/8972d9479d3fd895.dc", "6074b2efdbf99404 e57854910322ab70"},
    {"dc/8e6a2fda408d321c.dc", "14650fb0739d0383 14650fb0739d0383"},
    {"dc/a3791b9e36061250.dc", "ed60dba811cff1f4 001705a0ffe7c2f2"},
    {"dc/ac5d927b7fa7306e.dc", "e6b8bb0fa10c6e6e 6bca08c2325f9470"},
    {"dc/ad650cbeb61d24ec.dc", "b2e6b5a87c7c27b2 3bb2fd07f7737a85"},
    {"dc/b713815a376680ca.dc", "0578ed28d14da753 56e2925dc8c9287a"},
    {"dc/c1f8b2e90cba0a13.dc", "e6b8bb0fa10c6e6e 6bca08c2325f9470"},
    {"dc/cc73a38323406dc4.dc", "14650fb0739d0383 14650fb0739d0383"},
    {"dc/d649329a01fdd4f6.dc", "14650fb0739d0383 14650fb0739d0383"},
    {"dc/e0580a9b4b26f595.dc", "26a978cc996e2d85 e4f1dbcfbfa59521"},
    {"dc/ea143084391ab6a3.dc", "e6b8bb0fa10c6e6e 6bca08c2325f9470"},
    {"dc/f4806385608b19a6.dc", "14650fb0739d0383 14650fb0739d0383"},
    {"dc/fb5c16b44de3e462.dc", "84bd4ee80d1e17b9 140d76f9bd030095"},
    {"dc/fcc342397cff5f75.dc", "380bbb926e57c5fa 84670ccde4dc730c"},
    {"dc/fe932292fbaafd1a.dc", "b2e6b5a87c7c27b2 3bb2fd07f7737a85"},
    {"exemple/S4.gsi", "36a328ae0a22f6d2 bc9e429a9dfd13e9"},
    {"exemple/leica.gsi", "6c2ea1b4362ebbaa 18543f699560e699"},
    {"exemple/sokkia.crd", "a5eb98b44000a181 c90ef41d41572f93"},
    {"exemple/trimble.dc", "13f829b4aa99dcdf 30cfb58434e59415"},
    {"gdm/089a68b426c88617.job", "51d375a662604236 9c58d8d414b6f56d"},
    {"gdm/10479ac217a8b0c3.job", "1a55d86fafaf573e cc6d32803e67821e"},
    {"gdm/11c20db52e870e40.job", "14650fb0739d0383 14650fb0739d0383"},
    {"gdm/148931921b04f703.job", "6b5d757cef72139a eea0e3deb2f8b399"},
    {"gdm/1a81577e9a55ad49.job", "f05c9601a1fc1f39 48c6696b2b06347d"},
    {"gdm/81250b571b0e8e5f.job", "29eee31993a695f8 9fd55675607718d4"},
    {"gdm/d35e523cc34ab8a6.job", "14650fb0739d0383 14650fb0739d0383"},
    {"gdm/d6915cf0fc812929.job", "29eee31993a695f8 9fd55675607718d4"},
    {"gdm/fe9665ff08d711c8.job", "ac7d1e00cc56e707 410942cef77a54ee"},
    {"grille10/terrain.dc", "311464276ad46a95 1c8a84c71fb089c9"},
    {"grille5/terrain.dc", "f8ba0075612792fe 0574ab40babe2b47"},
    {"gsi/000f63c6efd1035e.gsi", "ba54f803259823a0 ae58e0a6485562f4"},
    {"gsi/12fe991aaef4a80c.gsi", "274a3f5c7132ff8f 158cf3467c712337"},
    {"gsi/14650fb0739d0383.gsi", "14650fb0739d0383 14650fb0739d0383"},
    {"gsi/1d2804d5a418583b.gsi", "b7e5f664fed051a9 68382479e8d515a8"},
    {"gsi/1ddd121bcf1980b3.gsi", "5aa71ff16ae8e324 c9e76fd23d96e485"},
    {"gsi/39a9c99c768fcaf4.gsi", "dc4c40c87d6ef107 e9b877eaebc9fd43"},
    {"gsi/3ce18d05f526c0fb.gsi", "19e1596eaa8d67b3 34b38eebfb920cb8"},
    {"gsi/44d2f5c2e2e1055e.gsi", "99d87df7d3aa4b4c bc8c7301f5c09591"},
    {"gsi/544965cd083e227b.gsi", "f40f0a1de9f41c81 7ab9f72ddc6c75fa"},
    {"gsi/598c3686fb4c0226.gsi", "14650fb0739d0383 14650fb0739d0383"},
    {"gsi/5cd70ad01f4cd076.gsi", "32165ce00ef916f3 281c5025e64af32d"},
    {"gsi/5e5117991e1ea423.gsi", "601e1b49359c5a00 d60957539a9484b2"},
    {"gsi/639a7c80a3fd3b98.gsi", "10c5cf587c80fbde 56e57b87ebe16da4"},
    {"gsi/642997242ef7c135.gsi", "26329d048061001d d6fcc53079021e11"},
    {"gsi/6eadcb61ff67441a.gsi", "1e346610251a8333 f48b4ccdfacf6421"},
    {"gsi/71ef8f0d912ecd6e.gsi", "1d8bedf92f6115de f59b924438bd3173"},
    {"gsi/71fcf2e28a6d4ce5.gsi", "f40f0a1de9f41c81 7ab9f72ddc6c75fa"},
    {"gsi/7869dbdcddeb34b0.gsi", "d733daad976df1a5 281c5025e64af32d"},
    {"gsi/7bc15fd4027b435c.gsi", "10c5cf587c80fbde 56e57b87ebe16da4"},
    {"gsi/92921d5bc8efe0aa.gsi", "8379e75d84b3a686 f6d95b1ddd3346a5"},
    {"gsi/9e30234f995d05ee.gsi", "ed3332d9b4cde7f8 0c1c45a17a372735"},
    {"gsi/a8cf2c99c5726dbb.gsi", "3e8d45f2fe0847b5 9430a5a4cdcbe358"},
    {"gsi/bbdbe55b303384f6.gsi", "6c2ea1b4362ebbaa 18543f699560e699"},
    {"gsi/c460b878fcf9abfa.gsi", "3d0272eef630cc8c d334e19857bb6810"},
    {"gsi/ca9dc4059b4ba914.gsi", "ef62ac2904deb776 f434cb9c78cf5025"},
    {"gsi/d3f70018357d1e34.gsi", "10c5cf587c80fbde 56e57b87ebe16da4"},
    {"gsi/d83fafd4878d2ddd.gsi", "d16d2fc46a1d7fca 1b7d03fcf8d5af92"},
    {"gsi/d870184a1f6f49e4.gsi", "c797445c4d038141 fce4fe6f14f119f5"},
    {"gsi/d8b464fe6855b5de.gsi", "2da8732c546adfd0 f312c00fc7629c26"},
    {"gsi/dd9660eaf2f78a19.gsi", "323292d0d0c3a7ab 830c0faaa1c74f29"},
    {"gsi/e3225b78a2320188.gsi", "0bf3ba1310ae2fe9 0d211af1732e3b30"},
    {"gsi/e759fc9df92c9948.gsi", "1d8bedf92f6115de f59b924438bd3173"},
    {"gsi/e9ca153b76371144.gsi", "7391d52c5a9d3b1e ba3ab9b85cf6f58d"},
    {"gsi/ee1e24d0a9d994cf.gsi", "ff519a2164b30793 043e2969845e2c49"},
    {"gts/1e3409dec73aa1fa.gts7", "0feb1df12bebb66f 8f3f9900f5b4b49e"},
    {"gts/47e57a929b4380db.gts7", "84009724584c3044 14650fb0739d0383"},
    {"gts/9063c2ee1bd6f9fe.gts7", "14650fb0739d0383 14650fb0739d0383"},
    {"gts/d1f27ab7f4aba480.gts7", "38234e72722cfb55 be56c1577607ab95"},
    {"gts/d40e36f6c0975eca.gts7", "51d375a662604236 9c58d8d414b6f56d"},
    {"gts/daee57a9ca472c3b.gts7", "fcc74462be358485 d24058f6ea9d3761"},
    {"gts/fae842cbe2887a23.gts7", "0fb1f297303ed0c1 be56c1577607ab95"},
    {"sdr/0e94db069620e4e4.crd", "506f53ce8188f381 6f06e056a231a2e0"},
    {"sdr/12a9a2558bd23e70.crd", "92abeba719c0dcbe 9d34769dac002bc4"},  // mean 399.9990, not -0.0010
    {"sdr/14650fb0739d0383.crd", "14650fb0739d0383 14650fb0739d0383"},
    {"sdr/4f2dca01d49b4d37.crd", "deb7bd838c9587e1 9badfdc8b63300a5"},
    {"sdr/a897f19b1299dad9.crd", "4cdbb092588e3fd5 c8f348c17d44a59e"},
    {"sdr/ad650cbeb61d24ec.crd", "14650fb0739d0383 14650fb0739d0383"},
    {"sdr/afa2313840c083fb.crd", "14650fb0739d0383 14650fb0739d0383"},
    {"sdr/c9ba5e57d700b342.crd", "92abeba719c0dcbe 9d34769dac002bc4"},  // mean 399.9990, not -0.0010
    {"sdr/d3daf15c56564fe7.crd", "a5eb98b44000a181 c90ef41d41572f93"},
    {"sdr/ee4297ed91f116da.crd", "92abeba719c0dcbe 9d34769dac002bc4"},  // mean 399.9990, not -0.0010
};

// A single test covers every file. Differences are gathered, not asserted one by one, so one run
// reports them all.
TEST(Empreintes_Import, Chaque_Fichier_Donne_Le_Meme_Carnet_Et_Le_Meme_Export) {
  // All imports, saves and exports run once here. The test data, the example and the generator
  // must all be available.
  const std::map<std::string, std::string> lues = Toutes_Les_Empreintes();
  std::string differences;
  for (const auto& [nom, e] : lues) {
    auto a = Attendues.find(nom);
    // A new or changed file is written out in the same syntax as the Attendues table, so the
    // report shows the whole new line for that file.
    if (a == Attendues.end() || a->second != e) differences += "    {\"" + nom + "\", \"" + e + "\"},\n";
  }
  for (const auto& [nom, e] : Attendues)
    if (!lues.count(nom)) differences += "    absent: " + nom + "\n";
  // One expectation carries the whole report. An empty string means every file gave the same field
  // book and the same export.
  EXPECT_TRUE(differences.empty()) << differences;
}

}  // namespace
