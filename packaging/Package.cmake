# The Debian package: `cpack -G DEB` in the build folder writes tavrionex_VERSION_ARCH.deb,
# whose dependencies dpkg-shlibdeps computes from the programs.
set(CPACK_PACKAGE_NAME tavrionex)
set(CPACK_PACKAGE_VENDOR "Tavrionex")
set(CPACK_PACKAGE_CONTACT "Tavrionex developers <developers@tavrionex.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "card-file database for one person on a Linux desktop")
# The package's long description: lines of at most 80 characters, an empty line between
# paragraphs (CPack writes it as " .").
set(CPACK_PACKAGE_DESCRIPTION [=[
Tavrionex 4 keeps any number of named databases of records. Every record has
the same hundred fields, and the captions beside the fields are your own, per
database, so one database can be an address book and another an inventory.

On one main window you browse, edit and search records, lay out fields, attach
files and a picture, lock the comments with a password, build reports as text,
word-processor, spreadsheet or HTML files, chart how full each field is, print,
import and export delimited text, and back up and restore.

The package also holds Tavrionex FTP, which uploads a web publication and other
files to an FTP server.]=])
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries dpkg-shlibdeps finds: help, attachments, links and reports open in
# the desktop's own programs through xdg-open. Qt's own dialogs speak the language of the
# programs' texts when Qt's translations are installed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
# sensible-browser opens a web page when xdg-open cannot.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, sensible-utils")
# md5sums and the other control files readable by all, written by root (0644).
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
