# Writes the site's service worker (SITE/sw.js) from its template: the list
# of the site's files to keep, and a version that is a digest of them all, so
# a site with any file changed installs afresh and drops the old copies.
#   cmake -DSITE=DIR -DFILES=./,index.html,... -DTEMPLATE=web/sw.js -P web_service_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(names "")
foreach(name ${FILES})
    if(NOT name STREQUAL "./")
        file(SHA256 ${SITE}/${name} digest)
        string(APPEND digests "${name} ${digest}\n")
    endif()
    list(APPEND names "'${name}'")
endforeach()
string(SHA256 SITE_VERSION "${digests}")
string(SUBSTRING ${SITE_VERSION} 0 16 SITE_VERSION)
list(JOIN names ", " SITE_FILES)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
