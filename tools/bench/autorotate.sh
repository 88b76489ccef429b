#!/usr/bin/env bash
# The cost of autorotate: a 20-megapixel photo (Debian's Kleiber wallpaper,
# 6028 x 3391) given an Exif orientation, decoded by imgtool with and without
# --autorotate; the difference is the turn of the decoded picture.
source "$(dirname "$0")/common.sh"
photo=$(wallpaper lomiri-wallpapers-20.04 usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg)

# with_orientation N OUT: the photo with an APP1 Exif segment of one IFD entry
# (Orientation, 0x0112, SHORT) right after its start-of-image marker.
with_orientation() {
  perl -e 'my ($in, $n, $out) = @ARGV; local $/; open my $f, "<:raw", $in or die; my $jpeg = <$f>;
    my $tiff = "II*\0" . pack("V", 8) . pack("v", 1) . pack("vvVvv", 0x0112, 3, 1, $n, 0) . pack("V", 0);
    my $app1 = "Exif\0\0" . $tiff;
    open my $o, ">:raw", $out or die;
    print $o substr($jpeg, 0, 2), "\xff\xe1", pack("n", 2 + length $app1), $app1, substr($jpeg, 2);' \
    "$photo" "$1" "$2"
}

read -r width height _ < <("$IMGTOOL" info "$photo")
echo "== $(basename "$photo"): $width x $height"
for orientation in 3 6; do
  turned="$BENCH_DATA/kleiber-orientation-$orientation.jpg"
  with_orientation "$orientation" "$turned"
  echo
  echo "-- orientation $orientation"
  hyperfine --warmup 2 --runs 10 \
    "$IMGTOOL decode $turned /dev/null" \
    "$IMGTOOL decode $turned /dev/null --autorotate"
done
