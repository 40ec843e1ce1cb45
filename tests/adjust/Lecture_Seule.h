// A folder that no one may write into for the time of a test: its permissions are taken
// away and, for an administrator who writes through them, it is made immutable where the
// file system allows it. Everything is given back on destruction.
#pragma once

#include <filesystem>
#include <system_error>

#include "Fichiers.h"

#if defined(__linux__)
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

class Dossier_Lecture_Seule {
 public:
  explicit Dossier_Lecture_Seule(const std::filesystem::path& dossier) : dossier_(dossier) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(dossier_, fs::perms::owner_read | fs::perms::owner_exec, ec);
    if (!Effectif()) immuable_ = Immuable(true);
  }
  ~Dossier_Lecture_Seule() {
    if (immuable_) Immuable(false);
    std::error_code ec;
    std::filesystem::permissions(dossier_, std::filesystem::perms::owner_all, ec);
  }
  Dossier_Lecture_Seule(const Dossier_Lecture_Seule&) = delete;
  Dossier_Lecture_Seule& operator=(const Dossier_Lecture_Seule&) = delete;

  // True when a file can no longer be created in the folder.
  bool Effectif() const {
    plateforme::Fichier_Sortie essai;
    if (!essai.Cree(dossier_ / "essai_ecriture")) return true;
    essai.Abandonne();
    return false;
  }

 private:
  bool Immuable(bool oui) {
#if defined(__linux__)
    const int fd = open(dossier_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int drapeaux = 0;
    bool bon = ioctl(fd, FS_IOC_GETFLAGS, &drapeaux) == 0;
    if (bon) {
      drapeaux = oui ? (drapeaux | FS_IMMUTABLE_FL) : (drapeaux & ~FS_IMMUTABLE_FL);
      bon = ioctl(fd, FS_IOC_SETFLAGS, &drapeaux) == 0;
    }
    close(fd);
    return bon;
#else
    (void)oui;
    return false;
#endif
  }

  std::filesystem::path dossier_;
  bool immuable_ = false;
};
