.pragma library

// A local file path as a URL for images; every path segment is encoded, so that names with
// "#", "?" or "%" stay names.
function fromPath(path) {
    if (!path) {
        return ""
    }
    return "file://" + path.split("/").map(encodeURIComponent).join("/")
}

// The local path of a file URL as the folder chooser returns it.
function toPath(url) {
    var text = url.toString()
    return text.startsWith("file://") ? decodeURIComponent(text.substring(7)) : text
}
