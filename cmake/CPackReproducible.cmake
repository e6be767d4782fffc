# Read by cpack before it writes an archive: the archive's file times come
# from SOURCE_DATE_EPOCH, the commit's time unless the caller set one.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_DUO_SOURCE_DATE_EPOCH}")
endif()
