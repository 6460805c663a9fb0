# Run by CPack before it writes the packages: the folder then holds only this build's, none of
# an older version.
file(GLOB old_packages "${CPACK_OUTPUT_FILE_PREFIX}/*.deb")
if(old_packages)
    file(REMOVE ${old_packages})
endif()
