# Sourced by the packaging tests, with $build set to a build tree:
#   release_folder FOLDER   fills FOLDER as a product team's release has it:
#                           this build's seven programs under their shipped names
release_folder() {
    mkdir -p "$1"
    cp "$build/payload/bin/lirvo_reader.exe" "$1/LirvoPDF阅读器.exe"
    cp "$build/payload/bin/lirvo_uninstaller.exe" "$1/卸载.exe"
    cp "$build/payload/bin/"Lirvo*.dll "$1/"
}
