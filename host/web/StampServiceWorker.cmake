# cmake -DOUT=DIR -DIN=sw.js -P StampServiceWorker.cmake: writes DIR/sw.js with the build's name
# (a hash of the page's files) in its cache's name, so a new build is a new cache.
set(ids "")
foreach(f tiara.wasm tiara.js assets-frame.data packs.json shell.js index.html)
  file(SHA256 "${OUT}/${f}" id)
  string(APPEND ids "${id}")
endforeach()
string(SHA256 build "${ids}")
string(SUBSTRING "${build}" 0 16 TIARA_WEB_BUILD)
configure_file("${IN}" "${OUT}/sw.js" @ONLY)
