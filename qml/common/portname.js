.pragma library

// A port address for the user: a COM name as its letters, " Port " and its number ("COM3"
// reads "COM Port 3"); any other name whole, without the "/dev/" of a device path ("ttyUSB0",
// "pts/3"), where the COM form would read "tty Port USB0".
function addressText(address) {
    if (!address) {
        return ""
    }
    var name = String(address)
    if (/^COM[0-9]+$/i.test(name)) {
        return name.substring(0, 3) + " Port " + name.substring(3)
    }
    return name.indexOf("/dev/") === 0 ? name.substring(5) : name
}
